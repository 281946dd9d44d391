// The sample data tree's sound definitions with the sounds and the music its generators make.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/DefSonido.h"
#include "app/EntornoSonidosJuego.h"
#include "app/GestorSonidosJuego.h"
#include "interface/VocesUnidades.h"
#include "sound/CargadorStreamWAVs.h"
#include "sound/GestorSonidos.h"
#include "sound/SoundChannel.h"
#include "tests/CarpetasPrueba.h"
#include "tools/MusicaMuestra.h"
#include "tools/SonidosMuestra.h"

namespace {

namespace fs = std::filesystem;

// The sample tree's definitions on the case's root, with the generated sounds and music beside
// them.
class DatosSonidos : public prueba::EntornoSonidosJuego {
protected:
    void SetUp() override {
        prueba::EntornoSonidosJuego::SetUp();
        fs::copy(fs::path(VARNHOLT_DATA) / "Def", fs::path(carpeta.Ruta()) / "Def",
                 fs::copy_options::recursive);
        std::string error;
        ASSERT_TRUE(sonidos_muestra::GenerarSonidosMuestra(carpeta.Ruta(), error)) << error;
        ASSERT_TRUE(musica_muestra::GenerarMusicaMuestra(carpeta.Ruta(), error)) << error;
        ASSERT_EQ(gestor.Init(dispositivo), 0);
    }
};

TEST_F(DatosSonidos, TheManagerStartsWithoutABoxAndEverySampleLoadsFromBothFolders) {
    EXPECT_TRUE(escritorio.cajas.empty());
    ASSERT_GT(DarListaDefinicionesSonido()->DarNumElementos(), 0);
    for (bool bajaCalidad : {false, true}) {
        gestor.PonerBajaCalidad(bajaCalidad);
        for (auto* n = DarListaDefinicionesSonido()->DarCabeza(); n != nullptr; n = n->siguiente) {
            // Streams are read from their own folder as they play, never loaded whole.
            if ((n->elemento->flags & FLAG_STREAM) != 0) {
                continue;
            }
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

// Every voice the interface can speak over the sample troops has its definition: the six
// templates for each people's troop types (the letters of their *BASE), the fixed cues and the
// announcer's 27.
TEST_F(DatosSonidos, EveryVoiceIdOfTheSampleTroopsAndTheAnnouncerIsDefined) {
    const struct {
        char pueblo;
        const char* tipos;
    } kPueblos[] = {{'R', "LPACZE"}, {'G', "LPAZW"}, {'E', "LPACZB"}};
    std::vector<std::string> ids;
    for (const auto& pueblo : kPueblos) {
        for (const char* tipo = pueblo.tipos; *tipo != '\0'; ++tipo) {
            for (const char* plantilla :
                 {CVocesUnidades::kPlantillaMover, CVocesUnidades::kPlantillaCorrer,
                  CVocesUnidades::kPlantillaAtacar, CVocesUnidades::kPlantillaAtacarCtrl,
                  CVocesUnidades::kPlantillaOrden, CVocesUnidades::kPlantillaSeleccion}) {
                std::string id = plantilla;
                id[1] = pueblo.pueblo;
                id[2] = *tipo;
                ids.push_back(id);
            }
        }
    }
    for (const char* id : {CVocesUnidades::kVozNo, CVocesUnidades::kVozAviso,
                           CVocesUnidades::kVozMostrar, CVocesUnidades::kVozOcultar}) {
        ids.push_back(id);
    }
    for (int32_t tipo = 0; tipo < 4; ++tipo) ids.push_back(CVocesUnidades::DarIdChat(tipo));
    for (int32_t voz = 0; voz < kNumVocesAnunciador; ++voz) {
        ids.push_back(CVocesUnidades::DarIdAnunciador(voz));
    }
    for (const std::string& id : ids) {
        const TDefSonido* definicion = BuscarDefinicionSonido(id.c_str());
        ASSERT_NE(definicion, nullptr) << id;
        EXPECT_EQ(definicion->tipo, TIPO_VOZ) << id;
        EXPECT_NE(gestor.TocarNombre(id.c_str(), 1.0f, 0, 0), 0u) << id;
    }
}

// The music the sample mission names streams from the "Music" folder as a loop.
TEST_F(DatosSonidos, TheMissionMusicStreamsFromItsFolderAndLoops) {
    for (const char* nombre : {"MROM", "MBAT"}) {
        const TDefSonido* definicion = BuscarDefinicionSonido(nombre);
        ASSERT_NE(definicion, nullptr) << nombre;
        EXPECT_EQ(definicion->tipo, TIPO_MUSICA) << nombre;
        EXPECT_EQ(definicion->flags & FLAG_STREAM, FLAG_STREAM) << nombre;
        const uint32_t handle = gestor.TocarNombre(nombre, 1.0f, 0, 0);
        ASSERT_NE(Voz(handle), nullptr) << nombre;
        EXPECT_TRUE(Voz(handle)->IsLoopable()) << nombre;
        EXPECT_TRUE(gestor.HayMusica()) << nombre;
        gestor.Parar(handle);
    }
}

// Each tune decodes through the sound library's stream loader as a few seconds of sound that is
// well heard and starts and ends in silence, so its loop makes no click.
TEST_F(DatosSonidos, TheSampleTunesAreHeardAndLoopWithoutAClick) {
    for (const musica_muestra::TPieza& pieza : musica_muestra::PiezasMuestra()) {
        EXPECT_EQ(musica_muestra::CorcheasVoz(pieza.melodia) % musica_muestra::kCorcheasCompas,
                  0)
            << pieza.fichero;
        EXPECT_EQ(musica_muestra::CorcheasVoz(pieza.bajo),
                  musica_muestra::CorcheasVoz(pieza.melodia))
            << pieza.fichero;

        CCargadorStreamWAVs cargador;
        const std::string ruta = std::string("Music\\") + pieza.fichero;
        ASSERT_EQ(cargador.Init(ruta.c_str(), false), 0) << ruta;
        int32_t canales = 0, frecuencia = 0, bits = 0;
        uint32_t bytes = 0;
        ASSERT_EQ(cargador.GetInfo(canales, frecuencia, bits, bytes), 0);
        ASSERT_EQ(bits, 16);
        const double segundos = double(bytes) / (2.0 * canales * frecuencia);
        EXPECT_GT(segundos, 4.0) << ruta;
        EXPECT_LT(segundos, 12.0) << ruta;

        // A read stops at the loop's end: the rest comes with the next.
        std::vector<int16_t> muestras(bytes / 2);
        auto* destino = reinterpret_cast<char*>(muestras.data());
        uint32_t leidos = 0;
        for (uint32_t entregados = 1; leidos < bytes && entregados > 0; leidos += entregados) {
            ASSERT_EQ(cargador.GetDatosSonido(leidos, bytes - leidos, destino + leidos, entregados,
                                              nullptr),
                      0);
        }
        ASSERT_EQ(leidos, bytes) << ruta;
        const auto pico = std::max_element(muestras.begin(), muestras.end(), [](int a, int b) {
            return std::abs(a) < std::abs(b);
        });
        EXPECT_GT(std::abs(*pico), 16000) << ruta;
        EXPECT_LT(std::abs(muestras.front()), 500) << ruta;
        EXPECT_LT(std::abs(muestras.back()), 500) << ruta;
        cargador.End();
    }
}

}  // namespace
