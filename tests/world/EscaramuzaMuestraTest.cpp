// The sample skirmish map loads into a world as a mission does, without a message: its scenario
// is the sample one, and its village, the village's garrison (the neutral side's), barracks and
// bridge stand.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/CarpetasPrueba.h"
#include "tests/base/EscritorioPrueba.h"
#include "tests/world/DefinicionesMuestra.h"
#include "tests/world/RaizMisionMuestra.h"
#include "tests/world/ServiciosPrueba.h"
#include "structures/Estructura.h"
#include "troops/Civilizacion.h"
#include "world/Mundo.h"

namespace {

// A sample data root and a copy of the skirmish map are prepared, the map is loaded through the
// normal mission path, and the resulting world is searched for the expected entities. The
// definitions, desktop, configuration and game mode are set up before the load.
TEST(EscaramuzaMuestra, TheSkirmishMapLoadsWithItsStructuresAndNoMessage) {
    CRaizMisionMuestra raiz("escaramuza");
    ASSERT_TRUE(raiz.Lista());
    // Overwriting keeps the copy from throwing if the root already holds a map of that name.
    std::filesystem::copy_file(std::filesystem::path(VARNHOLT_DATA) / "Misiones/Escaramuza.MSS",
                               std::filesystem::path(raiz.DarRaiz()) / "Misiones/Escaramuza.MSS",
                               std::filesystem::copy_options::overwrite_existing);
    CDefinicionesMuestra definiciones;
    CEscritorioPrueba escritorio;
    CConfiguracionPrueba configuracion;
    CModoJuegoPrueba modo;
    CMundo mundo;
    mundo.PonerConfiguracion(&configuracion);
    ASSERT_EQ(mundo.CargarMision("Misiones\\Escaramuza.MSS", &modo), 0);
    // A message box does not change the load's result, so each one is reported as a failure with
    // its text.
    for (const auto& caja : escritorio.cajas) ADD_FAILURE() << caja.texto;
    const CVectorDinamico<CEstructura*>& estructuras = mundo.DarMapa().DarEstructuras();
    std::string nombres;
    for (int32_t i = 0; i < estructuras.DarNumElementos(); i++) {
        // Joined into one string, so a partial name is enough to match and a failure prints the
        // whole list.
        nombres += std::string(estructuras[i]->DarNombre()) + " ";
    }
    EXPECT_NE(nombres.find("Aldea"), std::string::npos) << nombres;
    EXPECT_NE(nombres.find("Barracon"), std::string::npos) << nombres;
    const CMundo::TNodoEnte* guarnicion =
        mundo.DarNombresEntes().BuscarElemento("GuarnicionAldea");
    // A node may be found and still hold no entity, so both are checked.
    ASSERT_TRUE(guarnicion != nullptr && guarnicion->elemento != nullptr) << nombres;
    const CCivilizacion* duenya = guarnicion->elemento->DarCivilizacion();
    ASSERT_NE(duenya, nullptr);
    EXPECT_TRUE(duenya->EsNeutral());
    EXPECT_EQ(mundo.DarMapa().DarPuentes().DarNumElementos(), 1);
    mundo.Cerrar();
}

}  // namespace
