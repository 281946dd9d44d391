// The sample data tree's sound definitions with the sounds its generator makes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/DefSonido.h"
#include "app/EntornoSonidosJuego.h"
#include "app/GestorSonidosJuego.h"
#include "sound/GestorSonidos.h"
#include "sound/SoundChannel.h"
#include "tools/SonidosMuestra.h"

namespace {

namespace fs = std::filesystem;

// The sample tree's definitions on the case's root, with the generated sounds beside them.
class DatosSonidos : public prueba::EntornoSonidosJuego {
protected:
    void SetUp() override {
        prueba::EntornoSonidosJuego::SetUp();
        fs::copy(fs::path(VARNHOLT_DATA) / "Def", fs::path(carpeta.Ruta()) / "Def",
                 fs::copy_options::recursive);
        std::string error;
        ASSERT_TRUE(sonidos_muestra::GenerarSonidosMuestra(carpeta.Ruta(), error)) << error;
        ASSERT_EQ(gestor.Init(dispositivo), 0);
    }
};

TEST_F(DatosSonidos, TheManagerStartsWithoutABoxAndEverySampleLoadsFromBothFolders) {
    EXPECT_TRUE(escritorio.cajas.empty());
    ASSERT_GT(DarListaDefinicionesSonido()->DarNumElementos(), 0);
    for (bool bajaCalidad : {false, true}) {
        gestor.PonerBajaCalidad(bajaCalidad);
        for (auto* n = DarListaDefinicionesSonido()->DarCabeza(); n != nullptr; n = n->siguiente) {
            for (int i = 0; i < n->elemento->DarNumFicheros(); ++i) {
                const std::string ruta =
                    std::string(gestor.DarCarpeta()) + "\\" + n->elemento->DarFichero(i);
                CSoundBuffer* buffer = nullptr;
                EXPECT_EQ(gestor.DarGestorSonidos()->GetSoundBuffer(ruta.c_str(), &buffer), 0)
                    << ruta;
            }
        }
    }
}

TEST_F(DatosSonidos, TheSampleSoundsHaveTheirKinds) {
    const TDefSonido* clic = BuscarDefinicionSonido("CLIC");
    ASSERT_NE(clic, nullptr);
    EXPECT_EQ(clic->flags & FLAG_SIN_LOCALIZACION, FLAG_SIN_LOCALIZACION);
    EXPECT_EQ(clic->tipo, TIPO_INTERFAZ);
    int32_t ms = 0;
    ASSERT_EQ(gestor.DarDuracionSample("BOSQ", &ms, 0), 0);
    EXPECT_EQ(ms, 2000);

    const uint32_t bosque = gestor.TocarEnPosicion("BOSQ", 3.0f, 0.0f, 1.0f, 0, 0);
    ASSERT_NE(Voz(bosque), nullptr);
    EXPECT_TRUE(Voz(bosque)->IsLoopable());
    const uint32_t cuerno = gestor.TocarNombre("CUER", 1.0f, 0, 0);
    ASSERT_NE(Voz(cuerno), nullptr);
    const uint32_t ack = gestor.TocarNombre("ACKS", 1.0f, 0, 0);
    EXPECT_NE(Voz(ack), nullptr);
    EXPECT_TRUE(gestor.HaTerminado(gestor.TocarNombre("ACKS", 1.0f, 0, 0)));
}

}  // namespace
