// Handles the built-ins give a script come back from a saved game: a civilization handle from
// DarCivilizacion and a zone handle from DarZonaPorNombre are written with the ids their world
// gives them and read back onto the same civilization and zone.
#include <gtest/gtest.h>

#include <string>

#include "base/Archivo.h"
#include "script/Handle.h"
#include "script/HandleMundo.h"
#include "tests/base/ArchivoPrueba.h"
#include "tests/base/PasoArchivo.h"
#include "tests/script/FuncionesIAPrueba.h"
#include "world/ContextoSerializacion.h"

namespace {

class HandlesGuardadosTest : public FuncionesIAPrueba {
protected:
    HandlesGuardadosTest() : FuncionesIAPrueba("handles_guardados") {}

    // The handle written through the polymorphic saver and read back as a new one.
    CHandle* Releer(CHandle* handle) {
        CContextoSerializacion contexto;
        contexto.PonerMundo(&mundo);
        const std::string ruta = prueba::RutaTemporal("handles_guardados", "handle.sav");
        EXPECT_EQ(prueba::Pasar(ruta, true,
                                [&](CArchivo* archivo) {
                                    return SerializarHandlePolimorfico(
                                        archivo, &contexto, &handle, entorno.DarMundoScript());
                                }),
                  0);
        CHandle* leido = nullptr;
        EXPECT_EQ(prueba::Pasar(ruta, false,
                                [&](CArchivo* archivo) {
                                    return SerializarHandlePolimorfico(
                                        archivo, &contexto, &leido, entorno.DarMundoScript());
                                }),
                  0);
        return leido;
    }
};

TEST_F(HandlesGuardadosTest, ACivilizationHandleComesBackOnItsSide) {
    CHandle* handle = HandleCiv("Barbaros");
    ASSERT_NE(handle, nullptr);
    CHandle* leido = Releer(handle);
    ASSERT_NE(leido, nullptr);
    ASSERT_EQ(leido->DarTipo(), HANDLE_CIVILIZACION);
    EXPECT_EQ(static_cast<CHandleTrgCiv*>(leido)->DarCivilizacion(),
              static_cast<CHandleTrgCiv*>(handle)->DarCivilizacion());
    delete leido;
}

TEST_F(HandlesGuardadosTest, AZoneHandleComesBackOnItsZone) {
    CHandle* handle = LlamarHandle("DarZonaPorNombre", {Texto("Vado")});
    ASSERT_NE(handle, nullptr);
    CHandle* leido = Releer(handle);
    ASSERT_NE(leido, nullptr);
    ASSERT_EQ(leido->DarTipo(), HANDLE_ZONA);
    EXPECT_EQ(static_cast<CHandleTrgZona*>(leido)->DarZona(),
              static_cast<CHandleTrgZona*>(handle)->DarZona());
    delete leido;
}

}  // namespace
