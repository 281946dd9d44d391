// The mission file's reader: difficulty variants, the scenario names, script zones, ambient
// sounds and music, civilizations with their troops, critters and the route bank, read from
// mission texts written here.
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ai/analysis/RegistroRutas.h"
#include "base/LectorDatos.h"
#include "defs/DefFormacion.h"
#include "tests/base/ArchivoPrueba.h"
#include "tests/base/EscritorioPrueba.h"
#include "tests/base/PasoArchivo.h"
#include "tests/world/DefinicionesTropaPrueba.h"
#include "tests/world/ServiciosPrueba.h"
#include "tests/world/TablaLlenaPrueba.h"
#include "troops/CerebroTropa.h"
#include "troops/Civilizacion.h"
#include "troops/CondicionEnte.h"
#include "troops/Critter.h"
#include "troops/PropiedadIA.h"
#include "troops/Ruta.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/ContextoSerializacion.h"
#include "world/EmisorSonidos.h"
#include "world/Mundo.h"
#include "world/SonidoAmbiente.h"

namespace {

// A world with a configuration and a desktop that records message boxes. Nothing restarts the
// world between two calls to Leer, so a test that reads several texts sees their results add up
// unless it calls Reiniciar itself.
class MisionTest : public ::testing::Test {
protected:
    void SetUp() override {
        mundo.PonerConfiguracion(&configuracion);
        ASSERT_EQ(mundo.Reiniciar(), 0);
    }
    void TearDown() override { mundo.Descargar(); }

    // Wraps the text in the outer braces of a mission file, writes it to a temporary file and has
    // the world read that. It returns the world's result, 0 when the mission reads and 1 in the
    // failures tested here. Each call writes the same path again.
    int Leer(const std::string& texto) {
        const std::string ruta = prueba::RutaTemporal("mision", "prueba.mss");
        prueba::Escribir(ruta, "{\n" + texto + "}\n");
        CLectorDatos lector;
        // ASSERT cannot be used in a function that returns a value, so a file that does not open
        // is recorded as a failure and the method goes on.
        EXPECT_EQ(lector.Abrir(ruta.c_str(), false), 0);
        const int resultado = mundo.LeerMision(&lector);
        lector.Cerrar(false);
        return resultado;
    }
    // The names of the ambient sounds, in order, joined by spaces.
    std::string Sonidos() {
        // One string makes both the set and the order of the sounds comparable in a single check.
        // With no sounds the result is empty.
        std::string nombres;
        for (CIteradorLista<TSonidoAmbiente*> it(&mundo.DarSonidosAmbiente()); !it.Terminado();
             it.Siguiente()) {
            nombres += (nombres.empty() ? "" : " ") + std::string(it.DarElemento()->nombre);
        }
        return nombres;
    }

    // The world is declared last so that it is destroyed first, while the desktop and the
    // configuration still exist.
    CEscritorioPrueba escritorio;
    CConfiguracionPrueba configuracion;
    CMundo mundo;
};

// A bare *DIFICULTAD that differs from the configured one ends the reading at that point. What
// came before it is kept, what follows is ignored, and the result is still 0 because this is not
// an error.
TEST_F(MisionTest, AnotherDifficultyStopsTheFileAndTheMissionStillReads) {
    configuracion.dificultad = 0;
    EXPECT_EQ(Leer("*SONIDO { *TIPO \"Antes\" }\n"
                   "*DIFICULTAD 2\n"
                   "*SONIDO { *TIPO \"Despues\" }\n"),
              0);
    EXPECT_EQ(Sonidos(), "Antes");
}

// Inside *VARIANTE a difficulty that does not match ends just that block. Here 0 is skipped, 1 is
// read, and the sound after both is read whatever the difficulty.
TEST_F(MisionTest, OnlyTheVariantOfTheConfiguredDifficultyIsReadAndWhatFollowsAlways) {
    configuracion.dificultad = 1;
    EXPECT_EQ(Leer("*VARIANTE { *DIFICULTAD 0 *SONIDO { *TIPO \"Facil\" } }\n"
                   "*VARIANTE { *DIFICULTAD 1 *SONIDO { *TIPO \"Normal\" } }\n"
                   "*SONIDO { *TIPO \"Siempre\" }\n"),
              0);
    EXPECT_EQ(Sonidos(), "Normal Siempre");
}

// The same failing block is tried in two places. Inside a variant it drops the rest of the
// variant, so \"No\" is missing, but the mission goes on to \"Si\" and returns 0. At the top level
// it ends the mission with 1 before \"Nunca\" is reached.
TEST_F(MisionTest, AFailingBlockInsideAVariantEndsOnlyTheVariant) {
    // A logic map that cannot be read fails its scenario block.
    EXPECT_EQ(Leer("*VARIANTE { *ESCENARIO { *LOGICO \"NoEsta.log\" } *SONIDO { *TIPO \"No\" } }\n"
                   "*SONIDO { *TIPO \"Si\" }\n"),
              0);
    EXPECT_EQ(Sonidos(), "Si");
    EXPECT_TRUE(escritorio.HayCaja("El Escenario Logico no se pudo cargar"));
    EXPECT_EQ(Leer("*ESCENARIO { *LOGICO \"NoEsta.log\" }\n*SONIDO { *TIPO \"Nunca\" }\n"), 1);
    // The world was not restarted, so \"Si\" is still the sound from the first text. The second
    // one added nothing.
    EXPECT_EQ(Sonidos(), "Si");
}

TEST_F(MisionTest, ScenarioNamesTheSecondMinimapPictureAfterTheFirstName) {
    struct TCaso {
        const char* minimapa;
        const char* geo;
    };
    // The name is cut at the first dot of the whole path, then _GEO.TGA is added. In
    // Mapas.v2\\Mini.tga that dot belongs to the folder, so just Mapas remains. A name without a
    // dot is kept whole.
    const TCaso casos[] = {
        {"Mapas\\Mini.tga", "Mapas\\Mini_GEO.TGA"},
        {"Mapas.v2\\Mini.tga", "Mapas_GEO.TGA"},
        {"Mini", "Mini_GEO.TGA"},
    };
    for (const TCaso& caso : casos) {
        // The result is dropped on purpose: the cases look at the names and settings the world
        // keeps after the read, not at whether the read as a whole succeeds.
        static_cast<void>(Leer(std::string("*ESCENARIO { *MINIMAPA \"") + caso.minimapa +
                               "\" *ACTITUD_CPU \"Defensiva\" }\n*EFECTO_ATMOSFERICO\n"));
        EXPECT_STREQ(mundo.DarFicheroEscenario(ESCENARIO_MINIMAPA), caso.minimapa);
        EXPECT_STREQ(mundo.DarFicheroEscenario(ESCENARIO_MINIMAPA_2), caso.geo) << caso.minimapa;
    }
    // Each of the three reads added its own attitude to the same world, so the list holds three.
    ASSERT_EQ(mundo.DarActitudesCPU().DarNumElementos(), 3);
    EXPECT_STREQ(mundo.DarActitudesCPU().DarCabeza()->elemento, "Defensiva");
    EXPECT_EQ(mundo.DarEfectoAtmosferico(), 1);
}

// Two of the five blocks make a zone. The other three are dropped without failing the mission, so
// the result is 0 and the ids run on from 0 over the accepted zones alone.
TEST_F(MisionTest, ZonesTakeTheirShapeNameAndWatchFlag) {
    EXPECT_EQ(Leer("*ZONA_LOGICA { *TIPO \"CIRCULAR\" *DATA { *CENTRO 10 20 } }\n"
                   "*ZONA_LOGICA { *TIPO \"POLIGONAL\" *DATA { *POSICION 0 0 *POSICION 4 0\n"
                   "    *POSICION 4 4 *NOMBRE \"Vado\" *ZONA_GUIA } }\n"
                   "*ZONA_LOGICA { *TIPO \"POLIGONAL\" *DATA { *NOMBRE \"SinEsquinas\" } }\n"
                   "*ZONA_LOGICA { *TIPO \"RARA\" *DATA { *CENTRO 1 1 } }\n"
                   "*ZONA_LOGICA { *DATA { *CENTRO 1 1 } *TIPO \"CIRCULAR\" }\n"),
              0);
    CListaZonas& zonas = mundo.DarListaZonas();
    // The circle gives just a centre, so it shows the defaults: the name NONAME, a radius of 1 and
    // a watch flag of 1.
    const TEntradaZona* circulo = zonas.BuscarPorId(0);
    ASSERT_NE(circulo, nullptr);
    EXPECT_STREQ(circulo->zona->DarNombre(), "NONAME");
    EXPECT_FLOAT_EQ(circulo->zona->DarRadio(), 1.0f);
    EXPECT_FLOAT_EQ(circulo->zona->DarCentro().x, 10.0f);
    EXPECT_EQ(circulo->vigilada, 1);
    const TEntradaZona* poligono = zonas.BuscarPorId(1);
    ASSERT_NE(poligono, nullptr);
    EXPECT_STREQ(poligono->zona->DarNombre(), "Vado");
    // *ZONA_GUIA in the data is what turns the watch flag off.
    EXPECT_EQ(poligono->vigilada, 0);
    // The polygon is the triangle (0, 0), (4, 0), (4, 4). The point (3, 1) has x below 4 and z
    // below x, so it lies inside.
    EXPECT_TRUE(poligono->zona->Contiene(TVector2D{3.0f, 1.0f}));
    // No corners, an unknown type, and data read before the type make no zone.
    EXPECT_EQ(zonas.BuscarPorId(2), nullptr);
    EXPECT_EQ(zonas.BuscarPorNombre("SinEsquinas"), nullptr);
}

// The second sound gives neither a point nor a volume. It still ends up with one point, at the
// origin, and volume 1, so code that plays a sound can count on at least one point.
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

// Characters after the fourth are ignored, so MUS1_larga has the code of MUS1. The volumes start
// out different: 1 for the normal track and 0 for the battle one.
TEST_F(MisionTest, MusicTakesTheFirstFourCharactersAsItsCode) {
    EXPECT_EQ(Leer("*MUSICA { *TIPO \"MUS1_larga\" }\n*MUSICA_BATALLA { *TIPO \"BT\" }\n"), 0);
    const CEmisorSonidosMundo& emisor = mundo.DarEmisor();
    EXPECT_EQ(emisor.DarPistaMusica().codigo, CodigoSonido("MUS1"));
    EXPECT_FLOAT_EQ(emisor.DarPistaMusica().volumen, 1.0f);
    // A name shorter than four characters is filled up with zeros. The array spells those zeros
    // out because the literal \"BT\" has just three bytes, fewer than the four the code is made
    // from.
    const char bt[5] = {'B', 'T', 0, 0, 0};
    EXPECT_EQ(emisor.DarPistaBatalla().codigo, CodigoSonido(bt));
    EXPECT_FLOAT_EQ(emisor.DarPistaBatalla().volumen, 0.0f);
}

// A world with the game mode's camera and a visual scenery.
class MisionVisualTest : public MisionTest {
protected:
    // Both services are attached before the base SetUp, which restarts the world, so they are in
    // place by then. They write to one shared log.
    void SetUp() override {
        escenario.diario = &diario;
        modo.diario = &diario;
        mundo.PonerEscenarioVisual(&escenario);
        mundo.PonerModoJuego(&modo);
        MisionTest::SetUp();
    }
    // The world outlives these services.
    void TearDown() override {
        // The world is unloaded first, with the services still attached, and the pointers are
        // cleared afterwards.
        MisionTest::TearDown();
        mundo.PonerEscenarioVisual(nullptr);
        mundo.PonerModoJuego(nullptr);
    }

    // The scenery and the game mode hold a pointer to this log, so it is declared before them and
    // destroyed after them.
    TDiario diario;
    CEscenarioVisualPrueba escenario;
    CModoJuegoPrueba modo;
};

// *NODOS sets how many nodes a path has room for, and until it appears there is room for none. So
// the first *NODO is dropped, the next two fill the room of 2, and the last one is dropped as
// well, all without an error.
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
    // The first node kept is the one after *NODOS, with x 1, not the early one with x 9. The
    // fourth number of a node is its time.
    EXPECT_FLOAT_EQ(ruta.camara[0].punto.x, 1.0f);
    EXPECT_FLOAT_EQ(ruta.camara[1].tiempo, 1.0f);
    ASSERT_EQ(ruta.mira.DarNumElementos(), 1);
    EXPECT_FLOAT_EQ(ruta.mira[0].tiempo, 3.0f);
    ASSERT_EQ(modo.camara.colocaciones.size(), 2u);
    EXPECT_STREQ(modo.camara.colocaciones[1]->nombre, "Vado");
    // A placement has six numbers, and the last three are the point looked at, so the first
    // placement's mira.z is 6.
    EXPECT_FLOAT_EQ(modo.camara.colocaciones[0]->mira.z, 6.0f);
}

// The room is asked for by the text, so it is checked before it is used. A negative count and one
// far too large both fail the mission with 1, and the half-read route does not reach the camera.
TEST_F(MisionVisualTest, ACameraPathAskingForANegativeOrHugeRoomFailsTheMission) {
    for (const char* nodos : {"-1", "100000000"}) {
        EXPECT_EQ(Leer(std::string("*RUTA_CAMARA { *CAMARA { *NODOS ") + nodos + " } }\n"), 1)
            << nodos;
    }
    EXPECT_TRUE(modo.camara.rutas.empty());
}

// The first generator leaves out its last two values and so shows the default of -1 for valor. The
// second gives them as 7 and 1. Effect ids follow the order of creation, 1 and then 2.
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

    // When the scenery answers -1 the generator is left out, but the mission still reads with 0.
    // An unknown kind of effect, tried next, is an error of the text and fails it.
    escenario.resultadoGenerador = -1;
    EXPECT_EQ(Leer("*SISTEMAS_PARTICULAS { *GENERADOR 0 0 0 \"FUEGO\" }\n"), 0);
    EXPECT_EQ(generadores.DarNumElementos(), 2);
    // The scenery accepts again, so the failure that follows can come only from the unknown name.
    escenario.resultadoGenerador = 0;
    EXPECT_EQ(Leer("*SISTEMAS_PARTICULAS { *GENERADOR 0 0 0 \"NIEBLA\" }\n"), 1);
    EXPECT_EQ(generadores.DarNumElementos(), 2);
}

// --- sides, troops, critters and routes ---

// A world over a 30 x 30 map with unit types to make troops of: a soldier in squares of 4 to 12,
// a centurion and a machine with its crew positions.
class MisionTropasTest : public MisionTest {
protected:
    // The types are registered before a test reads its mission, because troop and critter blocks
    // look theirs up by name while being read. DRAGON is not among them, so the tests use it as
    // the unknown type.
    void SetUp() override {
        MisionTest::SetUp();
        ASSERT_EQ(mundo.DarMapa().Init(&mundo, 30, 30), 0);
        CDefinicionesTropaPrueba::Unidad("SOLDADO", "INFANTERIA_LIGERA", -1, "CUADRO");
        CDefinicionesTropaPrueba::Unidad("JEFE", "INFANTERIA_LIGERA", ESPECIAL_CENTURION, "SUELTA");
        CDefinicionesTropaPrueba::Unidad("LOBO", "LOBO_SCOUT", -1, "CUADRO");
        CDefinicionesTropaPrueba::Raza("Romanos", nullptr);
    }

    // The troops of the civilization, in order.
    static std::vector<CTropa*> Tropas(CCivilizacion* civilizacion) {
        std::vector<CTropa*> tropas;
        for (CIteradorLista<CTropa*> it(&civilizacion->DarTropas()); !it.Terminado();
             it.Siguiente()) {
            tropas.push_back(it.DarElemento());
        }
        return tropas;
    }
    // The troop blocks' names in civilization and troop order, joined by spaces.
    std::string NombresTropas() {
        // Troops that were rejected have no name here, so comparing one string shows which blocks
        // were accepted, in which order, and under which side they came.
        std::string nombres;
        for (int i = 0; i < mundo.DarCivilizaciones().DarNumElementos(); i++) {
            for (CTropa* tropa : Tropas(mundo.DarCivilizaciones()[i])) {
                nombres += (nombres.empty() ? "" : " ") + std::string(tropa->DarNombre());
            }
        }
        return nombres;
    }
    // The start order of the n-th troop read.
    CCondicionEnte* Orden(int n) {
        // Walks n steps from the head. Past the end it gives null, which the tests' dynamic_cast
        // passes on as null, so a missing order and one of the wrong kind are caught by the same
        // check.
        CLista<CCondicionEnte*>::TNodo* nodo = mundo.DarOrdenesIniciales().DarCabeza();
        for (int i = 0; nodo && i < n; i++) {
            nodo = nodo->siguiente;
        }
        return nodo ? nodo->elemento : nullptr;
    }

    CDefinicionesTropaPrueba definiciones;
};

// Builds the text of one troop block with the name first: Tropa(\"A\", \"*TIPO SOLDADO\") gives
// *TROPA { *NOMBRE \"A\" *TIPO SOLDADO }. The rest is put in as it stands, so tests can leave out
// a keyword or give a wrong one.
std::string Tropa(const std::string& nombre, const std::string& resto) {
    return "*TROPA { *NOMBRE \"" + nombre + "\" " + resto + " }\n";
}

// Roma exists before the mission is read, as when sides are set up for a game. Both of its blocks
// add troops to that same object, the second in lower case to show that keywords ignore case.
// Galia is new and takes the next index, 1.
TEST_F(MisionTropasTest, ASetupCivilizationTakesTheTroopsOfItsBlocksAndIsAddedOnce) {
    CCivilizacion* roma = mundo.CrearCivilizacion("Roma", "Romanos", 2, "HUMANA");
    ASSERT_NE(roma, nullptr);
    EXPECT_EQ(Leer("*CIVILIZACION { *NOMBRE \"Roma\" " +
                   Tropa("A", "*TIPO SOLDADO *FORMACION CUADRO *UNIDADES 4") + "}\n" +
                   "*civilizacion { *nombre \"Roma\" " +
                   Tropa("B", "*tipo SOLDADO *formacion CUADRO *UNIDADES 4") + "}\n" +
                   "*CIVILIZACION { *NOMBRE \"Galia\" *COLOR 3 *CAMARA 7.5 9 *MAX_PCU 90 "
                   "*MAX_PCT 9 *PUNTOS_HONOR_INICIAL 12 *NEUTRAL }\n"),
              0);
    ASSERT_EQ(mundo.DarCivilizaciones().DarNumElementos(), 2);
    EXPECT_EQ(mundo.DarCivilizaciones()[0], roma);
    EXPECT_EQ(NombresTropas(), "A B");
    CCivilizacion* galia = mundo.BuscarObjetoPorNombre("Galia");
    ASSERT_NE(galia, nullptr);
    EXPECT_EQ(galia->DarIndice(), 1);
    EXPECT_EQ(mundo.BuscarCivilizacion(1), galia);
    EXPECT_EQ(galia->DarIndiceColor(), 3);
    // The camera position is kept in whole cells, so 7.5 loses its fraction and becomes 7.
    EXPECT_EQ(galia->DarPosicionInicialX(), 7);
    EXPECT_EQ(galia->DarPosicionInicialZ(), 9);
    EXPECT_EQ(galia->DarLimitePCU(), 90);
    EXPECT_EQ(galia->DarLimitePCT(), 9);
    EXPECT_EQ(galia->DarPuntosHonor(), 12);
    EXPECT_TRUE(galia->EsNeutral());
    EXPECT_FALSE(galia->EsHumana());
}

// A race's own limits replace the mission's when it gives them and its *RAZA comes later; a
// limit set after the race stays. The readable name comes from the texts, else the name.
TEST_F(MisionTropasTest, LimitsExperienceAndReadableNameOfASide) {
    TDefRaza* conMedicos = CDefinicionesTropaPrueba::Raza("Galos", nullptr);
    // The race is changed through the pointer the helper returns, before the mission is read. A
    // limit of 0 counts as not given, so side A ends with the race's 3 medics but keeps its own 9
    // scouts.
    conMedicos->maxMedicos = 3;
    conMedicos->maxExploradores = 0;
    EXPECT_EQ(Leer("*CIVILIZACION { *NOMBRE \"A\" *MAX_MEDICOS 7 *MAX_EXPLORADORES 9 *RAZA Galos }\n"
                   "*CIVILIZACION { *NOMBRE \"B\" *RAZA Galos *MAX_MEDICOS 7 *MAX_CENTURIONES 1\n"
                   "  *EXPERIENCIA_INICIAL 250 *NOMBRE_LEGIBLE CLAVE_SIN_TEXTO }\n"),
              0);
    CCivilizacion* a = mundo.BuscarObjetoPorNombre("A");
    CCivilizacion* b = mundo.BuscarObjetoPorNombre("B");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->DarMaxMedicos(), 3);
    EXPECT_EQ(a->DarMaxExploradores(), 9);
    // B names its race first and sets the medics afterwards, so the 7 of the mission replaces the
    // race's 3.
    EXPECT_EQ(b->DarMaxMedicos(), 7);
    EXPECT_EQ(b->DarMaxCenturiones(), 1);
    EXPECT_EQ(b->DarExperiencia(), 250);
    EXPECT_EQ(std::u16string(a->DarNombreAncho()), u"A");
    // The key has no text, so the key itself is shown. Side A gave no key at all and shows its
    // name.
    EXPECT_EQ(std::u16string(b->DarNombreAncho()), u"CLAVE_SIN_TEXTO");
}

// The name tells which side the block is about, so the first keyword the block knows must be
// *NOMBRE. A known keyword ahead of it, no name at all and an empty block all return 1 and create
// no side.
TEST_F(MisionTropasTest, ABlockThatDoesNotOpenWithItsNameFailsTheMission) {
    for (const char* bloque : {"*COLOR 1 *NOMBRE \"Galia\"", "*COLOR 1", ""}) {
        EXPECT_EQ(Leer(std::string("*CIVILIZACION { ") + bloque + " }\n"), 1) << bloque;
    }
    EXPECT_EQ(mundo.DarCivilizaciones().DarNumElementos(), 0);
    // A keyword the block does not know is passed over.
    EXPECT_EQ(Leer("*CIVILIZACION { *RARO 1 *NOMBRE \"Galia\" }\n"), 0);
    EXPECT_EQ(mundo.DarCivilizaciones().DarNumElementos(), 1);
}

// A troop that lacks a type or a formation, or names an unknown one, is passed over without a
// message box, and the mission goes on with the next troop and still returns 0.
TEST_F(MisionTropasTest, ATroopNeedsAKnownTypeAndAFormation) {
    EXPECT_EQ(Leer("*CIVILIZACION { *NOMBRE \"Galia\"\n" +
                   Tropa("SinFormacion", "*TIPO SOLDADO *UNIDADES 4") +
                   Tropa("SinTipo", "*FORMACION CUADRO") +
                   Tropa("TipoRaro", "*TIPO DRAGON *FORMACION CUADRO") +
                   Tropa("FormacionRara", "*TIPO SOLDADO *FORMACION NINGUNA") +
                   Tropa("Buena", "*TIPO SOLDADO *FORMACION CUADRO *UNIDADES 20") + "}\n"),
              0);
    EXPECT_EQ(NombresTropas(), "Buena");
    EXPECT_TRUE(escritorio.cajas.empty());
    // The accepted troop, fifth in the text, is found under handle 1, so the four rejected blocks
    // used up no handles.
    CTropa* buena = mundo.DarTablaEntes().BuscarHandle(1)->ComoTropa();
    ASSERT_NE(buena, nullptr);
    // No position or heading given: the origin, facing 0; the count kept to the formation.
    EXPECT_FLOAT_EQ(buena->DarPosicion3D().x, 0.0f);
    EXPECT_FLOAT_EQ(buena->DarPosicion3D().z, 0.0f);
    EXPECT_FLOAT_EQ(buena->DarAngulo(), 0.0f);
    // The text asks for 20 soldiers, but the square formation holds 12 at most, so 12 are made.
    EXPECT_EQ(buena->DarUnidades().DarNumElementos(), 12);
}

// Running out of ids is treated as a failure of the whole mission, unlike an unknown type, which
// just drops the troop. The message box must name the type that could not be made.
TEST_F(MisionTropasTest, ATroopTheWorldHasNoIdsForFailsTheMissionAndSaysSo) {
    // Counted before the filler takes its ids, so it can be compared with the count at the end.
    const int32_t antes = mundo.DarTablaEntes().DarNumVivos();
    {
        // The inner block ends the filler's life before the final count. Its destructor has run by
        // then and its entries cannot be mistaken for leftovers of the mission.
        CTablaLlenaPrueba llena(&mundo.DarTablaEntes(), 12);
        EXPECT_EQ(Leer("*CIVILIZACION { *NOMBRE \"Galia\"\n" +
                       Tropa("Cabe", "*TIPO SOLDADO *FORMACION CUADRO *UNIDADES 4") +
                       Tropa("NoCabe", "*TIPO SOLDADO *FORMACION CUADRO *UNIDADES 12") + "}\n"),
                  1);
    }
    // The side is undone as a whole: Cabe came first, but it is not kept when NoCabe fails.
    EXPECT_EQ(mundo.DarCivilizaciones().DarNumElementos(), 0);
    ASSERT_EQ(escritorio.cajas.size(), 1u);
    EXPECT_NE(escritorio.cajas[0].texto.find("SOLDADO"), std::string::npos)
        << escritorio.cajas[0].texto;
    EXPECT_EQ(mundo.DarTablaEntes().DarNumVivos(), antes) << "nothing half-made is left";
}

// The two troops ask for the same starting experience of 50. It goes to the centurion and not to
// the plain soldier, whose unit stays at 0.
TEST_F(MisionTropasTest, TroopsTakeTheirNamesPlaceExperienceAndProperties) {
    EXPECT_EQ(Leer("*CIVILIZACION { *NOMBRE \"Roma\" *HUMANA\n" +
                   Tropa("Guardia", "*TIPO SOLDADO *FORMACION CUADRO *UNIDADES 4 "
                                    "*POSICION 10 0 12 *ORIENTACION 1.5 *NOMBRE_UNIDAD \"Tito\" "
                                    "*PROPIEDADES \"GRUPO Defensores\" \"NADA 1\" "
                                    "\"AI_MAX_MOVIMIENTO 12\" *EXPERIENCIA_INICIAL 50") +
                   Tropa("Jefe", "*TIPO JEFE *FORMACION SUELTA *UNIDADES 1 "
                                 "*EXPERIENCIA_INICIAL 50") +
                   "}\n"),
              0);
    CCivilizacion* roma = mundo.BuscarObjetoPorNombre("Roma");
    ASSERT_NE(roma, nullptr);
    const std::vector<CTropa*> tropas = Tropas(roma);
    ASSERT_EQ(tropas.size(), 2u);
    CTropa* guardia = tropas[0];
    EXPECT_FLOAT_EQ(guardia->DarPosicion3D().x, 10.0f);
    EXPECT_FLOAT_EQ(guardia->DarPosicion3D().z, 12.0f);
    EXPECT_FLOAT_EQ(guardia->DarAngulo(), 1.5f);
    EXPECT_STREQ(guardia->DarUnidad(0)->DarNombre(), "Tito");
    EXPECT_EQ(guardia->DarUnidad(0)->DarExperiencia(), 0) << "not a centurion";
    EXPECT_EQ(tropas[1]->DarUnidad(0)->DarExperiencia(), 50);
    // Three properties were given, but \"NADA 1\" is of no known kind and is dropped without
    // failing the troop. The other two keep their order.
    ASSERT_EQ(guardia->DarPropiedadesIA().DarNumElementos(), 2);
    const CPropiedadIA* grupo = guardia->DarPropiedadesIA().DarCabeza()->elemento;
    EXPECT_EQ(grupo->DarTipo(), PROPIEDAD_GRUPO);
    EXPECT_STREQ(grupo->DarNombre(), "Defensores");
    EXPECT_EQ(guardia->DarPropiedadesIA().DarCola()->elemento->DarTipo(),
              PROPIEDAD_AI_MAX_MOVIMIENTO);
    // A human side's troops start offensive.
    EXPECT_NE(guardia->DarCerebro()->DarFlags() & 0x1u, 0u);
}

// Once a troop has an order, later ones in its block are ignored, so Ataca attacks and never gets
// its patrol. A troop that cannot be made leaves no order behind either, and four blocks give
// three orders.
TEST_F(MisionTropasTest, OnlyTheFirstStartOrderOfATroopCounts) {
    EXPECT_EQ(Leer("*CIVILIZACION { *NOMBRE \"Galia\"\n" +
                   Tropa("Ataca", "*TIPO SOLDADO *FORMACION CUADRO *ORDEN_ATACAR \"Roma\" "
                                  "*ORDEN_PATRULLAR { *POSICION 1 0 1 0 }") +
                   Tropa("Ruta", "*TIPO SOLDADO *FORMACION CUADRO "
                                 "*ORDEN_RUTA { *POSICION 1 0 1 0 *POSICION 2 0 2 0 }") +
                   Tropa("Defensiva", "*TIPO SOLDADO *FORMACION CUADRO "
                                      "*ORDEN_RUTA { *POSICION 1 0 1 0 *ACTITUD_DEFENSIVA }") +
                   Tropa("SinTropa", "*TIPO DRAGON *FORMACION CUADRO *ORDEN_ATACAR \"Roma\"") +
                   "}\n"),
              0);
    ASSERT_EQ(mundo.DarOrdenesIniciales().DarNumElementos(), 3);
    auto* ataca = dynamic_cast<COrdenInicialAtacar*>(Orden(0));
    ASSERT_NE(ataca, nullptr);
    EXPECT_STREQ(ataca->DarNombre(), "Roma");
    // The order refers to its troop by handle, and the first troop made has handle 1.
    EXPECT_EQ(ataca->DarIdTropa(), mundo.DarTablaEntes().BuscarHandle(1)->DarHandle());
    auto* ruta = dynamic_cast<COrdenInicialRuta*>(Orden(1));
    ASSERT_NE(ruta, nullptr);
    // A plain route order has mode 4. With *ACTITUD_DEFENSIVA in the block, the last order below
    // has mode 8 instead.
    EXPECT_EQ(ruta->DarModo(), 4u);
    EXPECT_EQ(ruta->DarPuntos().DarNumElementos(), 2);
    auto* defensiva = dynamic_cast<COrdenInicialRuta*>(Orden(2));
    ASSERT_NE(defensiva, nullptr);
    EXPECT_EQ(defensiva->DarModo(), 8u);
}

// The side is declared outside the variants and named again inside each. The block of the matching
// variant adds its troop to the side already there, and the other variant's troop is never made.
TEST_F(MisionTropasTest, AtDifficultyOneOnlyTheSecondVariantMakesTroops) {
    configuracion.dificultad = 1;
    EXPECT_EQ(Leer("*CIVILIZACION { *NOMBRE \"Roma\" }\n"
                   "*VARIANTE { *DIFICULTAD 0 *CIVILIZACION { *NOMBRE \"Roma\" " +
                   Tropa("Facil", "*TIPO SOLDADO *FORMACION CUADRO") + "} }\n" +
                   "*VARIANTE { *DIFICULTAD 1 *CIVILIZACION { *NOMBRE \"Roma\" " +
                   Tropa("Normal", "*TIPO SOLDADO *FORMACION CUADRO") + "} }\n"),
              0);
    EXPECT_EQ(NombresTropas(), "Normal");
    EXPECT_EQ(mundo.DarCivilizaciones().DarNumElementos(), 1);
}

// A missing or unknown type fails the mission here, while for a troop it just skips the block. The
// failed attempts must leave the one critter already made as it was.
TEST_F(MisionTropasTest, ACritterNeedsAKnownType) {
    EXPECT_EQ(Leer("*CRITTER { *TIPO LOBO *POSICION 5 0 6 *ORIENTACION 2 }\n"), 0);
    ASSERT_EQ(mundo.DarCritters().DarNumElementos(), 1);
    const CCritter* lobo = mundo.DarCritters().DarCabeza()->elemento;
    EXPECT_FLOAT_EQ(lobo->DarPosicion3D().x, 5.0f);
    EXPECT_FLOAT_EQ(lobo->DarPosicion3D().z, 6.0f);
    EXPECT_EQ(Leer("*CRITTER { *POSICION 5 0 6 }\n"), 1);
    EXPECT_EQ(Leer("*CRITTER { *TIPO DRAGON }\n"), 1);
    EXPECT_EQ(mundo.DarCritters().DarNumElementos(), 1);
}

// A route id may be written in hexadecimal. The second route has no name and no stops, and it is
// still registered and found by its id.
TEST_F(MisionTest, RoutesReadTheirModeNodesAndWaitsInTicks) {
    EXPECT_EQ(Leer("*BANCO_RUTAS {\n"
                   "  *RUTA { *NOMBRE \"Ronda\" *ID 0x1A *TIPO PING_PONG *ESCALAS {\n"
                   "    *NODO_GOTO { *ID 3 *POSICION 1 2 *TIEMPO_ESPERA 1000 }\n"
                   "    *NODO_GOTO { *POSICION 3 4 *TIEMPO_ESPERA 65 }\n"
                   "    *NODO_GOTO { *ID } } }\n"
                   "  *RUTA { *ID 2 *TIPO CICLICA } }\n"),
              0);
    CRegistroRutas* registro = mundo.DarRegistroRutas();
    ASSERT_EQ(registro->DarNumRutas(), 2);
    EXPECT_EQ(registro->DarNumRutasLeidas(), 2);
    const CRuta* ronda = registro->BuscarRutaPorId(0x1A);
    ASSERT_NE(ronda, nullptr);
    EXPECT_EQ(registro->BuscarRuta("Ronda"), ronda);
    EXPECT_EQ(ronda->DarModo(), RUTA_PING_PONG);
    ASSERT_EQ(ronda->DarNumNodos(), 3);
    EXPECT_EQ(ronda->DarNumNodosGoto(), 3);
    // Waits become whole ticks rounded down: 1000 gives 15, and 65 is too short for one tick and
    // gives 0. A stop without *ID has id -1, while *ID with no number after it gives 0. A missing
    // position leaves x at 0.
    const struct {
        int32_t id;
        int32_t espera;
        float x;
    } nodos[] = {{3, 15, 1.0f}, {-1, 0, 3.0f}, {0, 0, 0.0f}};
    for (int i = 0; i < 3; i++) {
        const TNodoRuta* nodo = ronda->DarNodo(i);
        ASSERT_NE(nodo, nullptr);
        EXPECT_EQ(nodo->id, nodos[i].id) << i;
        EXPECT_EQ(nodo->espera, nodos[i].espera) << i;
        EXPECT_FLOAT_EQ(nodo->punto.x, nodos[i].x) << i;
        // The index is the stop's place in the route, whatever id the text gave it.
        EXPECT_EQ(nodo->indice, i);
        EXPECT_EQ(nodo->tipo, kTipoNodoGoto);
    }
    EXPECT_EQ(registro->BuscarRutaPorId(2)->DarModo(), RUTA_CICLICA);
    EXPECT_EQ(registro->BuscarRuta("Otra"), nullptr);
}

// The route bank is stricter than other blocks. It fails on a missing id, on a mode in lower case,
// on an unknown kind of stop, and on an unknown keyword inside a stop or in the bank itself.
TEST_F(MisionTest, ARouteWithoutIdOrWithABadModeOrStopFailsTheMission) {
    const char* casos[] = {
        "*RUTA { *TIPO NORMAL }",
        "*RUTA { *ID 1 *TIPO normal }",
        "*RUTA { *ID 1 *ESCALAS { *NODO { } } }",
        "*RUTA { *ID 1 *ESCALAS { *NODO_GOTO { *ESPERA 3 } } }",
        "*OTRA 1 *RUTA { *ID 1 }",
    };
    for (const char* caso : casos) {
        // A restart before each text keeps a route left by an earlier case from being found as
        // route 1.
        ASSERT_EQ(mundo.Reiniciar(), 0);
        EXPECT_EQ(Leer(std::string("*BANCO_RUTAS { ") + caso + " }\n"), 1) << caso;
        EXPECT_EQ(mundo.DarRegistroRutas()->BuscarRutaPorId(1), nullptr) << caso;
    }
}

// The route bank of a saved game: what a mission read saves, loads into another registry and
// saves again byte for byte; references to routes travel by id.
class RutasGuardadasTest : public MisionTest {
protected:
    // The bank to be saved comes from a real mission text, so its routes are as a game would have
    // them: route 7 with two stops and route 9 with none.
    void SetUp() override {
        MisionTest::SetUp();
        ASSERT_EQ(Leer("*BANCO_RUTAS {\n"
                       "  *RUTA { *NOMBRE \"Ronda\" *ID 7 *TIPO PING_PONG *ESCALAS {\n"
                       "    *NODO_GOTO { *ID 1 *POSICION 1 2 *TIEMPO_ESPERA 2000 }\n"
                       "    *NODO_GOTO { *ID 2 *POSICION 3 4 } } }\n"
                       "  *RUTA { *ID 9 *TIPO NORMAL } }\n"),
                  0);
        contexto.PonerMundo(&mundo);
    }
    // Both possible files are removed. The second is written by just one test, and removing a file
    // that is not there does no harm.
    void TearDown() override {
        std::remove(ruta.c_str());
        std::remove((ruta + ".2").c_str());
        MisionTest::TearDown();
    }
    int Pasar(bool escribir, const std::function<int(CArchivo*)>& operacion,
              const std::string& fichero) {
        return prueba::Pasar(fichero, escribir, operacion);
    }
    // Saving and loading go through the same Serializar, and the flag decides the direction the
    // archive is opened in. The field order is therefore shared by both.
    int Registro(bool escribir, CRegistroRutas* registro, const std::string& fichero) {
        return Pasar(
            escribir, [&](CArchivo* a) { return registro->Serializar(a, &contexto); }, fichero);
    }

    CContextoSerializacion contexto;
    std::string ruta = prueba::RutaTemporal("rutas", "banco.sav");
};

// The bytes of a second save are compared with the first, so a field that the load loses or
// changes is caught even if no check here names it.
TEST_F(RutasGuardadasTest, TheBankSavesLoadsAndSavesTheSameBytes) {
    ASSERT_EQ(Registro(true, mundo.DarRegistroRutas(), ruta), 0);
    // A registry of its own, apart from the world's, so the routes found in it can only have come
    // from the file. It must be initialised before it is loaded.
    CRegistroRutas cargado;
    ASSERT_EQ(cargado.Init(), 0);
    ASSERT_EQ(Registro(false, &cargado, ruta), 0);
    EXPECT_EQ(cargado.DarNumRutasLeidas(), 2);
    ASSERT_EQ(cargado.DarNumRutas(), 2);
    const CRuta* ronda = cargado.BuscarRuta("Ronda");
    ASSERT_NE(ronda, nullptr);
    EXPECT_EQ(ronda->DarId(), 7);
    EXPECT_EQ(ronda->DarModo(), RUTA_PING_PONG);
    ASSERT_EQ(ronda->DarNumNodos(), 2);
    // The wait was given as 2000 and is saved as the 30 ticks it became, not as the original
    // number.
    EXPECT_EQ(ronda->DarNodo(0)->espera, 30);
    ASSERT_EQ(Registro(true, &cargado, ruta + ".2"), 0);
    EXPECT_EQ(prueba::Leer(ruta), prueba::Leer(ruta + ".2"));
    // A damaged bank: cut short.
    std::vector<uint8_t> corto = prueba::Leer(ruta);
    // Half the file still has a valid beginning, so the load starts well and must notice that the
    // data runs out. It reports this with 1.
    corto.resize(corto.size() / 2);
    prueba::Escribir(ruta, corto);
    EXPECT_EQ(Registro(false, &cargado, ruta), 1);
}

// The file holds ids, not routes, so loading needs a bank with the same ids in it. The references
// then point to the routes of that bank, not to copies.
TEST_F(RutasGuardadasTest, RouteReferencesTravelByIdAndAnUnknownIdFails) {
    CRegistroRutas* registro = mundo.DarRegistroRutas();
    CRuta* ronda = registro->BuscarRutaPorId(7);
    CRuta* nueve = registro->BuscarRutaPorId(9);
    CLista<CRuta*> lista;
    ASSERT_NE(lista.Anyadir(nueve), nullptr);
    // A null in the middle of the list shows that an empty reference is saved and comes back as
    // null without moving its neighbours.
    ASSERT_NE(lista.Anyadir(nullptr), nullptr);
    ASSERT_NE(lista.Anyadir(ronda), nullptr);
    auto pasar = [&](bool escribir, CRuta** una, CLista<CRuta*>* varias) {
        return Pasar(
            escribir,
            [&](CArchivo* a) {
                // Both calls report through the same result, which starts at 0. The single
                // reference goes before the list, and because one lambda serves both directions
                // they are read in the order they were written.
                int resultado = 0;
                SerializarRefRuta(a, &contexto, &resultado, una, &mundo);
                SerializarListaRefRutas(a, &contexto, &resultado, varias, &mundo);
                return resultado;
            },
            ruta);
    };
    ASSERT_EQ(pasar(true, &ronda, &lista), 0);
    CRuta* leida = nullptr;
    CLista<CRuta*> leidas;
    ASSERT_EQ(pasar(false, &leida, &leidas), 0);
    // Compares pointers: the id 7 in the file has led back to the same object in the world's bank.
    EXPECT_EQ(leida, ronda);
    ASSERT_EQ(leidas.DarNumElementos(), 3);
    EXPECT_EQ(leidas.DarCabeza()->elemento, nueve);
    EXPECT_EQ(leidas.DarCabeza()->siguiente->elemento, nullptr);
    EXPECT_EQ(leidas.DarCola()->elemento, ronda);
    // The same file against a bank that lost route 7.
    ASSERT_EQ(registro->Init(), 0);
    ASSERT_NE(registro->NuevaRuta(), nullptr);
    EXPECT_EQ(pasar(false, &leida, &leidas), 1);
    // The variable held the route from the earlier load, so null shows that an unknown id clears
    // the reference rather than leaving the old pointer in it.
    EXPECT_EQ(leida, nullptr);
}

}  // namespace
