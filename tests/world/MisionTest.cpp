// The mission file's reader: difficulty variants, the scenario names, script zones, ambient
// sounds and music, read from mission texts written here.
#include <string>

#include <gtest/gtest.h>

#include "base/LectorDatos.h"
#include "tests/base/ArchivoPrueba.h"
#include "tests/base/EscritorioPrueba.h"
#include "tests/world/ServiciosPrueba.h"
#include "world/EmisorSonidos.h"
#include "world/Mundo.h"
#include "world/SonidoAmbiente.h"

namespace {

class MisionTest : public ::testing::Test {
protected:
    void SetUp() override {
        mundo.PonerConfiguracion(&configuracion);
        ASSERT_EQ(mundo.Reiniciar(), 0);
    }
    void TearDown() override { mundo.Descargar(); }

    int Leer(const std::string& texto) {
        const std::string ruta = prueba::RutaTemporal("mision", "prueba.mss");
        prueba::Escribir(ruta, "{\n" + texto + "}\n");
        CLectorDatos lector;
        EXPECT_EQ(lector.Abrir(ruta.c_str(), false), 0);
        const int resultado = mundo.LeerMision(&lector);
        lector.Cerrar(false);
        return resultado;
    }
    // The names of the ambient sounds, in order, joined by spaces.
    std::string Sonidos() {
        std::string nombres;
        for (CIteradorLista<TSonidoAmbiente*> it(&mundo.DarSonidosAmbiente()); !it.Terminado();
             it.Siguiente()) {
            nombres += (nombres.empty() ? "" : " ") + std::string(it.DarElemento()->nombre);
        }
        return nombres;
    }

    CEscritorioPrueba escritorio;
    CConfiguracionPrueba configuracion;
    CMundo mundo;
};

TEST_F(MisionTest, AnotherDifficultyStopsTheFileAndTheMissionStillReads) {
    configuracion.dificultad = 0;
    EXPECT_EQ(Leer("*SONIDO { *TIPO \"Antes\" }\n"
                   "*DIFICULTAD 2\n"
                   "*SONIDO { *TIPO \"Despues\" }\n"),
              0);
    EXPECT_EQ(Sonidos(), "Antes");
}

TEST_F(MisionTest, OnlyTheVariantOfTheConfiguredDifficultyIsReadAndWhatFollowsAlways) {
    configuracion.dificultad = 1;
    EXPECT_EQ(Leer("*VARIANTE { *DIFICULTAD 0 *SONIDO { *TIPO \"Facil\" } }\n"
                   "*VARIANTE { *DIFICULTAD 1 *SONIDO { *TIPO \"Normal\" } }\n"
                   "*SONIDO { *TIPO \"Siempre\" }\n"),
              0);
    EXPECT_EQ(Sonidos(), "Normal Siempre");
}

TEST_F(MisionTest, AFailingBlockInsideAVariantEndsOnlyTheVariant) {
    // A logic map that cannot be read fails its scenario block.
    EXPECT_EQ(Leer("*VARIANTE { *ESCENARIO { *LOGICO \"NoEsta.log\" } *SONIDO { *TIPO \"No\" } }\n"
                   "*SONIDO { *TIPO \"Si\" }\n"),
              0);
    EXPECT_EQ(Sonidos(), "Si");
    EXPECT_TRUE(escritorio.HayCaja("El Escenario Logico no se pudo cargar"));
    EXPECT_EQ(Leer("*ESCENARIO { *LOGICO \"NoEsta.log\" }\n*SONIDO { *TIPO \"Nunca\" }\n"), 1);
    EXPECT_EQ(Sonidos(), "Si");
}

TEST_F(MisionTest, ScenarioNamesTheSecondMinimapPictureAfterTheFirstName) {
    struct TCaso {
        const char* minimapa;
        const char* geo;
    };
    const TCaso casos[] = {
        {"Mapas\\Mini.tga", "Mapas\\Mini_GEO.TGA"},
        {"Mapas.v2\\Mini.tga", "Mapas_GEO.TGA"},
        {"Mini", "Mini_GEO.TGA"},
    };
    for (const TCaso& caso : casos) {
        static_cast<void>(Leer(std::string("*ESCENARIO { *MINIMAPA \"") + caso.minimapa +
                               "\" *ACTITUD_CPU \"Defensiva\" }\n*EFECTO_ATMOSFERICO\n"));
        EXPECT_STREQ(mundo.DarFicheroEscenario(ESCENARIO_MINIMAPA), caso.minimapa);
        EXPECT_STREQ(mundo.DarFicheroEscenario(ESCENARIO_MINIMAPA_2), caso.geo) << caso.minimapa;
    }
    ASSERT_EQ(mundo.DarActitudesCPU().DarNumElementos(), 3);
    EXPECT_STREQ(mundo.DarActitudesCPU().DarCabeza()->elemento, "Defensiva");
    EXPECT_EQ(mundo.DarEfectoAtmosferico(), 1);
}

TEST_F(MisionTest, ZonesTakeTheirShapeNameAndWatchFlag) {
    EXPECT_EQ(Leer("*ZONA_LOGICA { *TIPO \"CIRCULAR\" *DATA { *CENTRO 10 20 } }\n"
                   "*ZONA_LOGICA { *TIPO \"POLIGONAL\" *DATA { *POSICION 0 0 *POSICION 4 0\n"
                   "    *POSICION 4 4 *NOMBRE \"Vado\" *ZONA_GUIA } }\n"
                   "*ZONA_LOGICA { *TIPO \"POLIGONAL\" *DATA { *NOMBRE \"SinEsquinas\" } }\n"
                   "*ZONA_LOGICA { *TIPO \"RARA\" *DATA { *CENTRO 1 1 } }\n"
                   "*ZONA_LOGICA { *DATA { *CENTRO 1 1 } *TIPO \"CIRCULAR\" }\n"),
              0);
    CListaZonas& zonas = mundo.DarListaZonas();
    const TEntradaZona* circulo = zonas.BuscarPorId(0);
    ASSERT_NE(circulo, nullptr);
    EXPECT_STREQ(circulo->zona->DarNombre(), "NONAME");
    EXPECT_FLOAT_EQ(circulo->zona->DarRadio(), 1.0f);
    EXPECT_FLOAT_EQ(circulo->zona->DarCentro().x, 10.0f);
    EXPECT_EQ(circulo->vigilada, 1);
    const TEntradaZona* poligono = zonas.BuscarPorId(1);
    ASSERT_NE(poligono, nullptr);
    EXPECT_STREQ(poligono->zona->DarNombre(), "Vado");
    EXPECT_EQ(poligono->vigilada, 0);
    EXPECT_TRUE(poligono->zona->Contiene(TVector2D{3.0f, 1.0f}));
    // No corners, an unknown type, and data read before the type make no zone.
    EXPECT_EQ(zonas.BuscarPorId(2), nullptr);
    EXPECT_EQ(zonas.BuscarPorNombre("SinEsquinas"), nullptr);
}

TEST_F(MisionTest, AmbientSoundsKeepTheirPointsAndASoundWithoutOnePlaysAtTheOrigin) {
    EXPECT_EQ(Leer("*SONIDO { *TIPO \"Rio\" *POSICION 1 2 3 *POSICION 4 5 6 *VOLUMEN 0.5 }\n"
                   "*SONIDO { *TIPO \"Viento\" }\n"),
              0);
    const TSonidoAmbiente* rio = mundo.DarSonidosAmbiente().DarCabeza()->elemento;
    ASSERT_EQ(rio->numPuntos, 2);
    EXPECT_FLOAT_EQ(rio->puntos[1].z, 6.0f);
    EXPECT_FLOAT_EQ(rio->volumen, 0.5f);
    const TSonidoAmbiente* viento = mundo.DarSonidosAmbiente().DarCabeza()->siguiente->elemento;
    ASSERT_EQ(viento->numPuntos, 1);
    EXPECT_FLOAT_EQ(viento->puntos[0].x, 0.0f);
    EXPECT_FLOAT_EQ(viento->volumen, 1.0f);
}

TEST_F(MisionTest, MusicTakesTheFirstFourCharactersAsItsCode) {
    EXPECT_EQ(Leer("*MUSICA { *TIPO \"MUS1_larga\" }\n*MUSICA_BATALLA { *TIPO \"BT\" }\n"), 0);
    const CEmisorSonidosMundo& emisor = mundo.DarEmisor();
    EXPECT_EQ(emisor.DarPistaMusica().codigo, CodigoSonido("MUS1"));
    EXPECT_FLOAT_EQ(emisor.DarPistaMusica().volumen, 1.0f);
    const char bt[5] = {'B', 'T', 0, 0, 0};
    EXPECT_EQ(emisor.DarPistaBatalla().codigo, CodigoSonido(bt));
    EXPECT_FLOAT_EQ(emisor.DarPistaBatalla().volumen, 0.0f);
}

// A world with the game mode's camera and a visual scenery.
class MisionVisualTest : public MisionTest {
protected:
    void SetUp() override {
        escenario.diario = &diario;
        modo.diario = &diario;
        mundo.PonerEscenarioVisual(&escenario);
        mundo.PonerModoJuego(&modo);
        MisionTest::SetUp();
    }
    // The world outlives these services.
    void TearDown() override {
        MisionTest::TearDown();
        mundo.PonerEscenarioVisual(nullptr);
        mundo.PonerModoJuego(nullptr);
    }

    TDiario diario;
    CEscenarioVisualPrueba escenario;
    CModoJuegoPrueba modo;
};

TEST_F(MisionVisualTest, CameraRoutesKeepAtMostTheNodesTheirPathsAskFor) {
    EXPECT_EQ(Leer("*RUTA_CAMARA { *NOMBRE \"Entrada\"\n"
                   "  *CAMARA { *NODO 9 9 9 1 *NODOS 2 *NODO 1 2 3 0.5 *NODO 4 5 6 1 *NODO 7 8 9 2 }\n"
                   "  *MIRA_A { *NODOS 1 *NODO 0 0 0 3 } }\n"
                   "*PUNTOS_CAMARA { *POS \"Fuerte\" 1 2 3 4 5 6 *POS \"Vado\" 7 8 9 10 11 12 }\n"),
              0);
    ASSERT_EQ(modo.camara.rutas.size(), 1u);
    const TRutaCamara& ruta = *modo.camara.rutas[0];
    EXPECT_STREQ(ruta.nombre, "Entrada");
    ASSERT_EQ(ruta.camara.DarNumElementos(), 2);
    EXPECT_FLOAT_EQ(ruta.camara[0].punto.x, 1.0f);
    EXPECT_FLOAT_EQ(ruta.camara[1].tiempo, 1.0f);
    ASSERT_EQ(ruta.mira.DarNumElementos(), 1);
    EXPECT_FLOAT_EQ(ruta.mira[0].tiempo, 3.0f);
    ASSERT_EQ(modo.camara.puntos.size(), 2u);
    EXPECT_STREQ(modo.camara.puntos[1]->nombre, "Vado");
    EXPECT_FLOAT_EQ(modo.camara.puntos[0]->mira.z, 6.0f);
}

TEST_F(MisionVisualTest, ACameraPathAskingForANegativeOrHugeRoomFailsTheMission) {
    for (const char* nodos : {"-1", "100000000"}) {
        EXPECT_EQ(Leer(std::string("*RUTA_CAMARA { *CAMARA { *NODOS ") + nodos + " } }\n"), 1)
            << nodos;
    }
    EXPECT_TRUE(modo.camara.rutas.empty());
}

TEST_F(MisionVisualTest, ParticleGeneratorsKeepTheirEffectAndAnUnknownKindFailsTheBlock) {
    EXPECT_EQ(Leer("*SISTEMAS_PARTICULAS { *GENERADOR 1 2 3 \"HUMO_CHIMENEA\" 2.5\n"
                   "  *GENERADOR 4 5 6 \"FUEGO\" 1 7 1 }\n"),
              0);
    CVectorDinamico<TGeneradorParticulas>& generadores = mundo.DarGeneradores();
    ASSERT_EQ(generadores.DarNumElementos(), 2);
    EXPECT_EQ(generadores[0].tipo, GENERADOR_HUMO_CHIMENEA);
    EXPECT_FLOAT_EQ(generadores[0].escala, 2.5f);
    EXPECT_EQ(generadores[0].valor, -1);
    EXPECT_EQ(generadores[0].idEfecto, 1);
    EXPECT_EQ(generadores[1].tipo, GENERADOR_FUEGO);
    EXPECT_EQ(generadores[1].valor, 7);
    EXPECT_EQ(generadores[1].flag, 1);
    EXPECT_EQ(generadores[1].idEfecto, 2);

    escenario.resultadoGenerador = -1;
    EXPECT_EQ(Leer("*SISTEMAS_PARTICULAS { *GENERADOR 0 0 0 \"FUEGO\" }\n"), 0);
    EXPECT_EQ(generadores.DarNumElementos(), 2);
    escenario.resultadoGenerador = 0;
    EXPECT_EQ(Leer("*SISTEMAS_PARTICULAS { *GENERADOR 0 0 0 \"NIEBLA\" }\n"), 1);
    EXPECT_EQ(generadores.DarNumElementos(), 2);
}

}  // namespace
