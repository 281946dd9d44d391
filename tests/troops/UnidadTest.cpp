// The soldier: creation from its type, its sector registration, its formation place kind, where
// it stands (closed forest, bridges, ground), its orders and its saved block.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/Archivo.h"
#include "combat/ComportamientoUnidad.h"
#include "combat/ControlUnidad.h"
#include "combat/actions/Accion.h"
#include "defs/DefFormacion.h"
#include "defs/DefUnidad.h"
#include "defs/Definiciones.h"
#include "map/MapaLogico.h"
#include "movement/bodies/CuerpoUnidad.h"
#include "movement/MovimientoUnidad.h"
#include "structures/Puente.h"
#include "tests/base/ArchivoPrueba.h"
#include "tests/defs/DefinicionesPrueba.h"
#include "tests/movement/ModeloPrueba.h"
#include "tests/world/GuardadoMundoPrueba.h"
#include "troops/Civilizacion.h"
#include "troops/Critter.h"
#include "troops/FabricaUnidades.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/ContextoSerializacion.h"
#include "world/Mundo.h"
#include "world/NombresInternos.h"

namespace {

using prueba::TBytesArchivo;

// Creates soldiers and critters from type definitions in a small square world and checks what they
// hold, where they are registered, how they follow orders and how they survive a save. The fixture
// keeps one side with one troop. Soldado puts a new soldier into that troop or, on request, into a
// list of loose ones that TearDown deletes. The save tests write an entity to a temporary file,
// load it back and save again, comparing the bytes of both files. Definitions must exist before a
// soldier is made and must last until the world is unloaded.
constexpr int kLado = 20;

class UnidadTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The definitions are reset ahead of the world, and TearDown releases them after it, so no
        // soldier outlives its type.
        ASSERT_EQ(ReiniciarDefiniciones(), 0);
        ASSERT_EQ(mundo.Reiniciar(), 0);
        ASSERT_EQ(mundo.DarMapa().Init(&mundo, kLado, kLado), 0);
        // The motor name ties this type to the model added on the next line.
        std::strcpy(Definicion("LEGIONARIO", "INFANTERIA_PESADA", 120)->motor, "legionario");
        prueba::AnyadirModelo("legionario", {{"REPOSO", 990}, {"ANDAR", 660}});
        Definicion("AGUILA", "HALCON", 30)->flags = FLAG_VOLADORA;
        Definicion("CENTURION", "CENTURION", 300)->tipoEspecial = ESPECIAL_CENTURION;
        // One hit point, so the ten that a critter reports cannot have come from its definition.
        Definicion("ARDILLA", "ARDILLA", 1)->flags = FLAG_CRITTER;
        auto* civilizacion = new CCivilizacion;
        civilizacion->PonerIndice(0);
        // Not zero, so that a tint derived from the colour can be told from the bare number one.
        civilizacion->PonerIndiceColor(2);
        ASSERT_TRUE(mundo.AnyadirCivilizacion(civilizacion));
        tropa = new CTropa;
        // Initialised with the world alone, without a type or a formation, so its soldiers get no
        // place in a formation.
        ASSERT_EQ(tropa->Init(&mundo), 0);
        ASSERT_TRUE(civilizacion->AnyadirTropa(tropa));
    }
    void TearDown() override {
        // Loose soldiers have no troop to look after them and are deleted here, while the world
        // they registered in is still loaded.
        for (CUnidad* unidad : sueltas) {
            delete unidad;
        }
        mundo.Descargar();
        LiberarDefiniciones();
        // Harmless for tests that never wrote the file: the call then merely reports an error,
        // which is ignored.
        std::remove(ruta.c_str());
    }

    static TDefUnidad* Definicion(const char* tipo, const char* base, int32_t vida) {
        return prueba::DefinicionUnidad(tipo, base, vida);
    }
    // A soldier of the type at the point, in the troop unless told otherwise.
    CUnidad* Soldado(const char* tipo, float x, float z, bool enTropa = true) {
        auto* unidad = new CUnidad;
        EXPECT_EQ(unidad->Init(tipo, CrearVector3(x, 0.0f, z), 0.0f, &mundo), 0);
        if (enTropa) {
            EXPECT_TRUE(tropa->AnyadirUnidad(unidad));
        } else {
            sueltas.push_back(unidad);
        }
        return unidad;
    }
    // Takes x before z like the rest of the fixture, but the map wants the row first, so the two
    // are swapped in the call. The flags and the kind of terrain share the first word of the cell.
    void PonerCasilla(int x, int z, uint32_t flags, uint32_t terreno) {
        TCasillaLogica casilla;
        casilla.palabra[0] = PonerTipoTerreno(flags, terreno);
        mundo.DarMapa().PonerCasilla(z, x, casilla);
    }
    // Looks only in the sector that holds the soldier's present cell, found by dividing the cell
    // by the sector's side. A soldier registered in some other sector therefore counts as absent.
    bool EnSector(const CUnidad* unidad, int lista) {
        TSectorMapa* sector = mundo.DarMapa().DarSector(unidad->DarCasillaX() / kLadoSector,
                                                        unidad->DarCasillaY() / kLadoSector);
        CVectorDinamico<int32_t>* ids = sector->DarLista(lista);
        for (int i = 0; i < ids->DarNumElementos(); i++) {
            if ((*ids)[i] == unidad->DarHandle()) {
                return true;
            }
        }
        return false;
    }
    // One function for both directions, so a test saves and loads through the same path. It gives
    // 0 when the block was written or read and 1 when it was refused.
    int Pasar(CUnidad* unidad, bool escribir) {
        return prueba::PasarEnMundo(ruta, escribir, unidad, &mundo);
    }

    CMundo mundo;
    CTropa* tropa = nullptr;
    std::vector<CUnidad*> sueltas;
    std::string ruta = prueba::RutaTemporal("unidad", "soldado.sav");
};

// --- formation place kinds ---

TEST(TipoPosicionFormacionTest, EachPlaceOfAFourRowFormationHasItsKind) {
    // Rows of 4 places; indices are the soldiers' numbers among those sharing the place.
    struct Caso {
        // The row and the place decide together with the index among those sharing the place. In
        // the front row, index 0 at place 2 is at the front, while index 1 belongs to the left
        // flank at place 0 and to the right one at place 3. A row of -1 means no place at all.
        int32_t fila, columna, indice, esperado;
    } casos[] = {
        {-1, 0, 0, POSICION_NINGUNA},           {0, 2, 0, POSICION_FRENTE},
        {0, 0, 1, POSICION_FLANCO_IZQUIERDO},   {0, 3, 1, POSICION_FLANCO_DERECHO},
        {0, 1, 2, POSICION_NINGUNA},            {3, 1, 0, POSICION_DETRAS},
        {3, 1, 1, POSICION_INTERIOR},           {3, 0, 2, POSICION_FLANCO_IZQUIERDO},
        {3, 2, 2, POSICION_FLANCO_DERECHO},     {3, 2, 3, POSICION_NINGUNA},
        {2, 0, 3, POSICION_FLANCO_IZQUIERDO},   {2, 3, 0, POSICION_FLANCO_DERECHO},
        {2, 1, 0, POSICION_NINGUNA},            {1, 0, 0, POSICION_INTERIOR},
        {1, 0, 1, POSICION_FLANCO_IZQUIERDO},   {1, 3, 1, POSICION_FLANCO_DERECHO},
        {1, 3, 2, POSICION_NINGUNA},            {1, 2, 7, POSICION_INTERIOR},
    };
    for (const Caso& c : casos) {
        // The last two arguments are the number of rows and the places in each.
        EXPECT_EQ(TipoPosicionFormacion(c.fila, c.columna, c.indice, 4, 4), c.esperado)
            << "row " << c.fila << " place " << c.columna << " index " << c.indice;
    }
}

TEST(TipoPosicionFormacionTest, AOneRowFormationUsesTheFrontLine) {
    // The only row is both first and last, and it is treated as the first: the result is the
    // front, not the rear.
    EXPECT_EQ(TipoPosicionFormacion(0, 0, 0, 1, 5), POSICION_FRENTE);
    EXPECT_EQ(TipoPosicionFormacion(0, 4, 2, 1, 5), POSICION_NINGUNA);
}

TEST_F(UnidadTest, ASoldierWithoutAFormationPlaceHasNoKind) {
    CUnidad* unidad = Soldado("LEGIONARIO", 3.5f, 3.5f);
    EXPECT_EQ(unidad->DarFila(), -1);
    // The value a soldier holds until a formation gives him a place.
    EXPECT_EQ(unidad->DarIndicePuesto(), 5);
    EXPECT_EQ(unidad->DarTipoPosicionFormacion(), POSICION_NINGUNA);
}

// --- creation ---

TEST_F(UnidadTest, ASoldierTakesItsTypesBodyBehaviourAndHitPointsAndEntersItsSector) {
    // The type is written in lower case and the point lies inside a cell: 12.7 and 4.2 are cut
    // down to cell 12, 4.
    CUnidad* unidad = Soldado("legionario", 12.7f, 4.2f);
    EXPECT_STREQ(unidad->DarNombreTipo(), "INFANTERIA_PESADA");
    EXPECT_EQ(unidad->DarVida(), 120);
    EXPECT_EQ(unidad->DarVidaMaxima(), 120);
    EXPECT_EQ(unidad->DarTipo(), TIPO_UNIDAD);
    EXPECT_EQ(unidad->DarFlags(), FLAG_UNIDAD_VISIBILIDAD);
    EXPECT_EQ(unidad->DarMarcasVista(), MARCA_VISTA_MOVIDA);
    EXPECT_EQ(unidad->DarCasillaX(), 12);
    EXPECT_EQ(unidad->DarCasillaY(), 4);
    ASSERT_NE(unidad->DarCuerpo(), nullptr);
    EXPECT_EQ(unidad->DarCuerpo()->DarTipo(), 20);
    // Body and soldier must share the same drawing reference. The save test checks this again
    // after a load, when the body has been made anew.
    EXPECT_EQ(unidad->DarCuerpo()->DarReferenciaDibujo(), unidad->DarDibujarModelo());
    ASSERT_NE(unidad->DarComportamiento(), nullptr);
    EXPECT_EQ(unidad->DarComportamiento()->DarTipo(), 26);
    EXPECT_EQ(unidad->DarCerebro(), nullptr);
    EXPECT_TRUE(EnSector(unidad, LISTA_UNIDADES));
    // The soldier's side is that of his troop.
    EXPECT_EQ(unidad->DarCivilizacion(), tropa->DarCivilizacion());

    // A second soldier, so that the count after the withdrawal shows one left and not an emptied
    // troop.
    Soldado("legionario", 12.0f, 4.0f);
    const int32_t id = unidad->DarHandle();
    // Takes the soldier out of his troop and out of the entity table but does not free him, hence
    // the delete at the end. His id is read beforehand to search for it afterwards.
    unidad->Retirar();
    EXPECT_EQ(unidad->DarTropa(), nullptr);
    EXPECT_EQ(tropa->DarUnidades().DarNumElementos(), 1);
    EXPECT_EQ(mundo.DarTablaEntes().BuscarHandle(id), nullptr);
    delete unidad;
}

TEST_F(UnidadTest, AWalkingSoldierGetsItsWalkingMovementAndAFlyerItsFlight) {
    BuscarDefUnidad("LEGIONARIO")->velocidadGiro = 3.0f;
    struct TCaso {
        const char* tipo;
        bool conMovimiento;
        float giroPorTick;
    };
    // The turn per second is multiplied by the length of a tick, so 3.0 becomes 0.2. The
    // centurion's type is given no turn rate in this test and gets a full turn a second, about
    // 0.419 a tick.
    const TCaso casos[] = {{"LEGIONARIO", true, 3.0f * 0.06666667f},
                           {"CENTURION", true, 2.0f * 3.141592f * 0.06666667f},
                           {"AGUILA", false, 0.0f}};
    for (const TCaso& caso : casos) {
        CUnidad* unidad = Soldado(caso.tipo, 3.5f, 3.5f, false);
        CMovimientoUnidad* movimiento = unidad->DarMovimiento();
        ASSERT_EQ(movimiento != nullptr, caso.conMovimiento) << caso.tipo;
        if (!movimiento) {
            // DarMovimiento gives only the walking kind and is null for a flyer, whose movement is
            // reached through the base accessor.
            ASSERT_NE(unidad->DarMovimientoBase(), nullptr) << caso.tipo;
            EXPECT_EQ(unidad->DarMovimientoBase()->DarTipo(), TIPO_MOVIMIENTO_VOLADOR);
            continue;
        }
        EXPECT_EQ(movimiento->DarTipo(), kTipoMovimientoUnidad) << caso.tipo;
        EXPECT_EQ(movimiento->DarUnidad(), unidad) << caso.tipo;
        EXPECT_EQ(movimiento->DarFlags(), FLAG_MOVIMIENTO_UNIDAD_INICIADA) << caso.tipo;
        EXPECT_TRUE(movimiento->DebeOrientar()) << caso.tipo;
        EXPECT_FLOAT_EQ(movimiento->DarVelocidadGiro(), caso.giroPorTick) << caso.tipo;
    }
}

TEST_F(UnidadTest, AClimbingSoldierRefusesANewWalk) {
    CMovimientoUnidad* movimiento = Soldado("LEGIONARIO", 3.5f, 3.5f)->DarMovimiento();
    ASSERT_NE(movimiento, nullptr);
    EXPECT_TRUE(movimiento->MoverA(CrearVector2D(5.0f, 5.0f), -1));
    // Stopped first, so that the state checked below would show it if the refused walk had
    // started.
    movimiento->Parar();
    movimiento->PonerEscalada(true);
    // The climb goes on: the walk is taken without changing anything.
    EXPECT_TRUE(movimiento->MoverA(CrearVector2D(6.0f, 6.0f), -1));
    EXPECT_EQ(movimiento->DarEstado(), MOVIMIENTO_PARADO);
    // Still the first target and not the 6 of the refused walk.
    EXPECT_EQ(movimiento->DarPuntoObjetivo().x, 5.0f);
    movimiento->PonerEscalada(false);
    EXPECT_EQ(movimiento->DarFlags(), FLAG_MOVIMIENTO_UNIDAD_INICIADA);
}

TEST_F(UnidadTest, AnUnknownTypeFailsWithOne) {
    CUnidad unidad;
    // The failure comes back as a return value, and the soldier is left without a definition.
    EXPECT_EQ(unidad.Init("NADIE", CrearVector3(1, 0, 1), 0.0f, &mundo), 1);
    EXPECT_EQ(unidad.DarDefUnidad(), nullptr);
}

TEST_F(UnidadTest, ACritterHasTenHitPointsAndLivesOnTheCritterLists) {
    CCritter ardilla;
    ASSERT_EQ(ardilla.Init("ARDILLA", CrearVector3(5.5f, 0, 5.5f), 0.0f, &mundo), 0);
    EXPECT_EQ(ardilla.DarTipo(), TIPO_CRITTER);
    // Ten, although the definition says one.
    EXPECT_EQ(ardilla.DarVida(), 10);
    EXPECT_TRUE(EnSector(&ardilla, LISTA_CRITTERS));
    EXPECT_FALSE(EnSector(&ardilla, LISTA_UNIDADES));
    EXPECT_EQ(ardilla.DarCuerpo()->DarEstado(), ESTADO_CUERPO_REPOSO);
    // Ending it removes it from the sector's list, which must not keep the id of a critter that is
    // gone.
    ardilla.End();
    EXPECT_FALSE(EnSector(&ardilla, LISTA_CRITTERS));

    CCritter nadie;
    EXPECT_EQ(nadie.Init("NADIE", CrearVector3(5.5f, 0, 5.5f), 0.0f, &mundo), 1);
    EXPECT_FALSE(nadie.EstaInicializado()) << "released on a missing type";
}

TEST_F(UnidadTest, ACrittersSpeedAndTurnStepAreItsDefinitionsAsHeldWalkingOrFlying) {
    // The definition holds four times the file's *VELOCIDAD: a file's 0.1 is held as 0.4.
    for (const char* tipo : {"ARDILLA", "GORRION"}) {
        TDefUnidad* definicion = BuscarDefUnidad(tipo);
        if (!definicion) {
            definicion = Definicion(tipo, "PAJARO", 50);
            definicion->flags = FLAG_CRITTER | FLAG_VOLADORA;
        }
        // Fifty here and still ten on the critter: its hit points do not follow the definition.
        definicion->vida = 50;
        definicion->velocidad = 0.4f;
        definicion->velocidadGiro = 0.3f;
        auto* critter = new CCritter;
        sueltas.push_back(critter);
        ASSERT_EQ(critter->Init(tipo, CrearVector3(5.5f, 0, 5.5f), 0.0f, &mundo), 0) << tipo;
        EXPECT_EQ(critter->DarVida(), 10) << tipo;
        const CMovimiento* movimiento = critter->DarMovimientoBase();
        ASSERT_NE(movimiento, nullptr) << tipo;
        EXPECT_FLOAT_EQ(movimiento->DarVelocidad(), 0.4f) << tipo;
        EXPECT_FLOAT_EQ(movimiento->DarVelocidadGiro(), 0.3f) << tipo;
        EXPECT_EQ(critter->DarCuerpo()->DarEstado(), ESTADO_CUERPO_REPOSO) << tipo;
        EXPECT_EQ(critter->DarTipo(), TIPO_CRITTER) << tipo;
        // A critter can be handled through a soldier's pointer, but it does not present itself as
        // a soldier.
        EXPECT_EQ(critter->ComoUnidad(), nullptr) << tipo;
    }
    // A soldier of the same definition turns by the step a second, spread over 15 ticks.
    CUnidad* soldado = Soldado("ARDILLA", 3.5f, 3.5f, false);
    // 0.3 becomes 0.02 a tick for the soldier, while the critter above keeps 0.3 as its step.
    EXPECT_FLOAT_EQ(soldado->DarMovimiento()->DarVelocidadGiro(), 0.3f * 0.06666667f);
    EXPECT_EQ(soldado->DarCodigoClase(), kCodigoClaseUnidad);
    EXPECT_EQ(CCritter().DarCodigoClase(), kCodigoClaseCritter);
}

TEST_F(UnidadTest, OnlyCenturionsAndMedicsCountTowardsTheirAura) {
    CUnidad* soldado = Soldado("LEGIONARIO", 2, 2);
    CUnidad* centurion = Soldado("CENTURION", 3, 3);
    // One tick short of a full round, so the counter can be seen at its highest value.
    for (int tick = 0; tick < 74; tick++) {
        soldado->Actualizar();
        centurion->Actualizar();
    }
    EXPECT_EQ(soldado->DarContadorAura(), 0);
    EXPECT_EQ(centurion->DarContadorAura(), 74);
    // The seventy-fifth tick brings it back to zero.
    centurion->Actualizar();
    EXPECT_EQ(centurion->DarContadorAura(), 0) << "the aura is rebuilt every 75 ticks";
}

TEST_F(UnidadTest, ADyingSoldierIsFinishedOnceItsBodyLeavesTheCorpse) {
    CUnidad* unidad = Soldado("LEGIONARIO", 2, 2, false);
    // Does nothing until the body has reached the end of its death, so it may be called early.
    unidad->ActualizarMoribundo();
    EXPECT_EQ(unidad->DarFlags() & FLAG_UNIDAD_MUERTE_TERMINADA, 0u) << "no death pose yet";
    unidad->DarCuerpo()->Morir();
    // The dying animation plays to its end first.
    for (int tick = 0; tick < 100 && !(unidad->DarFlags() & FLAG_UNIDAD_MUERTE_TERMINADA); tick++) {
        // Only the body is stepped, so it is the body's own progress that brings the flag to the
        // soldier.
        unidad->DarCuerpo()->Actualizar();
    }
    EXPECT_NE(unidad->DarFlags() & FLAG_UNIDAD_MUERTE_TERMINADA, 0u);
}

// --- placement ---

TEST_F(UnidadTest, ClosedForestMarksTheSoldierWithItsSideButNeverAFlyer) {
    PonerCasilla(6, 6, 0, BOSQUE_CERRADO);
    PonerCasilla(7, 6, 0, BOSQUE_LIGERO);
    CUnidad* soldado = Soldado("LEGIONARIO", 2.5f, 2.5f);
    CUnidad* aguila = Soldado("AGUILA", 2.5f, 2.5f);
    CUnidad* suelto = Soldado("LEGIONARIO", 2.5f, 2.5f, false);
    // The side's colour plus one, here 2 + 1 = 3, since zero is kept for no tint.
    const int32_t marca = tropa->DarCivilizacion()->DarIndiceColor() + 1;

    for (CUnidad* unidad : {soldado, aguila, suelto}) {
        unidad->Colocar(6.5f, 6.5f);
    }
    EXPECT_EQ(soldado->DarCuerpo()->DarTinte(), marca);
    EXPECT_TRUE(soldado->EstaEnBosque());
    EXPECT_EQ(aguila->DarCuerpo()->DarTinte(), 0);
    EXPECT_EQ(suelto->DarCuerpo()->DarTinte(), 0) << "no side without a troop";

    // Light forest does not hide: moving out of the closed cell has to remove the tint again.
    soldado->Colocar(7.5f, 6.5f);
    EXPECT_EQ(soldado->DarCuerpo()->DarTinte(), 0);
    EXPECT_FALSE(soldado->EstaEnBosque());
    EXPECT_TRUE(EnSector(soldado, LISTA_UNIDADES));
    EXPECT_NE(soldado->DarMarcasVista() & MARCA_VISTA_MOVIDA, 0u);
}

TEST_F(UnidadTest, HeightZeroOnABridgeTakesItsDeckAndTheGroundElsewhere) {
    CAlturasTerreno& terreno = mundo.DarAlturasTerreno();
    // The heights need their size before any cell can be given one.
    ASSERT_EQ(terreno.Init(kLado, kLado), 0);
    terreno.PonerAlturaCasilla(4, 4, 1.0f);
    terreno.PonerAlturaCasilla(9, 4, 1.0f);
    auto* puente = new CPuente;
    ASSERT_EQ(puente->Init(&mundo), 0);
    puente->PonerRectangulo(8, 3, 3, 2);
    puente->PonerAlturaTablero(2.5f);
    ASSERT_GT(mundo.DarMapa().AnyadirPuente(puente), 0);
    // The cell under the deck is also flagged as bridge, beside the bridge object that covers it.
    PonerCasilla(9, 4, FLAG_ESTRUCTURA | FLAG_PUENTE, NORMAL);
    CUnidad* soldado = Soldado("LEGIONARIO", 1, 1);
    CUnidad* aguila = Soldado("AGUILA", 1, 1);

    // For the walker the height of the point is no guide off the bridge: given 0 or 7 at cell 4,
    // 4, he stands on the ground at 1.0. On the bridge a height of 0 puts him on the deck at 2.5.
    // The flyer keeps the height it is given, even 0 over the bridge.
    struct Caso {
        CUnidad* unidad;
        TVector3 punto;
        float altura;
    } casos[] = {
        {soldado, CrearVector3(9.5f, 0.0f, 4.5f), 2.5f},
        {soldado, CrearVector3(4.5f, 0.0f, 4.5f), 1.0f},
        {soldado, CrearVector3(4.5f, 7.0f, 4.5f), 1.0f},
        {aguila, CrearVector3(9.5f, 0.0f, 4.5f), 0.0f},
        {aguila, CrearVector3(9.5f, 6.0f, 4.5f), 6.0f},
    };
    for (const Caso& c : casos) {
        c.unidad->PonerPosicion(c.punto);
        EXPECT_EQ(c.unidad->DarPosicion3D().y, c.altura)
            << c.unidad->DarNombreTipo() << " at " << c.punto.x << ", " << c.punto.y;
    }
    int32_t id = 0;
    // The table left the soldier on plain ground, so he is put back on the deck first.
    soldado->PonerPosicion(CrearVector3(9.5f, 0.0f, 4.5f));
    EXPECT_TRUE(soldado->EstaSobrePuente(&id));
    EXPECT_EQ(id, puente->DarHandle());
    EXPECT_FALSE(aguila->EstaSobrePuente(&id));
    // The id is overwritten with -1 when there is no bridge, so nothing from an earlier call is
    // left in it.
    EXPECT_EQ(id, -1);
}

TEST_F(UnidadTest, APointFarOffTheMapLeavesTheSoldierInNoCellOfAnyMap) {
    CUnidad* unidad = Soldado("LEGIONARIO", 2.5f, 2.5f);
    ASSERT_TRUE(EnSector(unidad, LISTA_UNIDADES));
    // Far beyond what an int can hold, so the cell cannot come from a plain conversion. Both
    // coordinates become -1, though only x is out of range.
    unidad->Colocar(3e20f, 2.5f);
    EXPECT_EQ(unidad->DarCasillaX(), -1);
    EXPECT_EQ(unidad->DarCasillaY(), -1);
    EXPECT_FALSE(unidad->EstaEnBosque());
    unidad->Colocar(2.5f, 2.5f);
    EXPECT_TRUE(EnSector(unidad, LISTA_UNIDADES)) << "still registered once back";
}

TEST_F(UnidadTest, OffsetsOfTheFamiliarAndTheSurroundTurnWithTheHeading) {
    TDefUnidad* definicion = BuscarDefUnidad("LEGIONARIO");
    // Index 0 is the offset along the heading and index 1 the height. They are set before the
    // soldier asks for his positions.
    definicion->posicionFamiliar[0] = 1.0f;
    definicion->posicionFamiliar[1] = 2.0f;
    definicion->centroRodeo[0] = 1.0f;
    CUnidad* unidad = Soldado("LEGIONARIO", 5, 5);
    // A quarter turn carries the offset of 1 from x to z: from (5, 5) it leads to (5, 6). The
    // height of 2 does not turn.
    unidad->PonerAngulo(1.5707964f);
    TVector3 familiar = unidad->DarPosicionFamiliar();
    EXPECT_NEAR(familiar.x, 5.0f, 1e-6f);
    EXPECT_NEAR(familiar.y, 2.0f, 1e-6f);
    EXPECT_NEAR(familiar.z, 6.0f, 1e-6f);
    TVector2D centro = unidad->DarCentroRodeo();
    EXPECT_NEAR(centro.x, 5.0f, 1e-6f);
    EXPECT_NEAR(centro.z, 6.0f, 1e-6f);
}

// --- orders ---

TEST_F(UnidadTest, EachOrderStartsTheActionItsRecordNames) {
    CUnidad* unidad = Soldado("LEGIONARIO", 2, 2);
    const TVector2D punto = CrearVector2D(2, 5);
    struct Caso {
        const char* nombre;
        std::function<int()> dar;
        int32_t tipoAccion;  // -1: no action
    } casos[] = {
        {"turn", [&] { return unidad->OrdenGirar(0.5f); }, 2},
        {"move, without a move action running", [&] { return unidad->OrdenMover(punto, 7); }, -1},
        {"go to", [&] { return unidad->OrdenIrA(punto, 0.25f, 8); }, 3},
        {"move turning", [&] { return unidad->OrdenMoverGirando(punto, 9); }, 5},
        {"go facing", [&] { return unidad->OrdenIrMirando(punto, -1.0f, 3); }, 6},
        {"marker", [&] { return unidad->OrdenIndicador(4); }, 13},
        {"repair of a missing entity", [&] { return unidad->OrdenReparar(77); }, -1},
        {"pose", [&] { return unidad->OrdenPostura(2); }, 8},
    };
    for (const Caso& c : casos) {
        // Zero is returned even where no action comes of it, as with the missing entity, so the
        // result alone does not tell whether the soldier is busy.
        ASSERT_EQ(c.dar(), 0) << c.nombre;
        const CAccion* accion = unidad->DarControl()->DarAccion();
        ASSERT_EQ(accion != nullptr, c.tipoAccion != -1) << c.nombre;
        if (accion) {
            EXPECT_EQ(accion->DarTipo(), c.tipoAccion) << c.nombre;
            // The kind written to a save must match the running one, or a load would bring back
            // another action.
            EXPECT_EQ(accion->DarTipoGuardado(), c.tipoAccion) << c.nombre;
            EXPECT_EQ(accion->DarUnidad(), unidad) << c.nombre;
        }
    }
    EXPECT_FALSE(unidad->EstaReparando());
    // Set by hand, so that Parar has a flag to clear.
    unidad->PonerFlags(unidad->DarFlags() | FLAG_UNIDAD_CON_ACCION);
    unidad->Parar();
    EXPECT_EQ(unidad->DarControl()->DarAccion(), nullptr);
    EXPECT_EQ(unidad->DarFlags() & FLAG_UNIDAD_CON_ACCION, 0u);
}

TEST_F(UnidadTest, BuildingWorkSwitchesTheBodysPoseOnlyOnAChange) {
    CUnidad* unidad = Soldado("LEGIONARIO", 2, 2);
    unidad->PonerConstruyendo(true);
    // Puts the body in another pose behind the soldier's back. If the repeated call below changed
    // the pose again, the walking state would be lost.
    unidad->DarCuerpo()->PonerAndar();
    unidad->PonerConstruyendo(true);
    EXPECT_EQ(unidad->DarCuerpo()->DarEstado(), ESTADO_CUERPO_ANDAR);
    // A real change, and so the body goes back to rest.
    unidad->PonerConstruyendo(false);
    EXPECT_EQ(unidad->DarCuerpo()->DarEstado(), ESTADO_CUERPO_REPOSO);
    EXPECT_EQ(unidad->DarFlags() & FLAG_UNIDAD_CONSTRUYENDO, 0u);
}

// --- save and load ---

TEST_F(UnidadTest, ASavedSoldierLoadsAndSavesTheSameWithoutMarkerOrScreenBox) {
    CUnidad* unidad = Soldado("LEGIONARIO", 6.5f, 3.5f);
    // These values differ from those of a new soldier, so a field that was not saved would show up
    // after the load.
    unidad->PonerPuesto(2, 1);
    unidad->PonerIndicePuesto(1);
    unidad->PonerPosicionDotacion(3);
    unidad->PonerEsperaSalida(4);
    unidad->PonerExperiencia(950);
    unidad->PonerVida(88);
    unidad->PonerIdTropaObjetivo(40);
    ASSERT_TRUE(unidad->DarTropasEnAura().Anyadir(41));
    ASSERT_TRUE(unidad->PonerRegistroFamiliar(1234, FAMILIAR_LOBO));
    unidad->OrdenMover(CrearVector2D(1, 1), 2);
    ASSERT_EQ(Pasar(unidad, true), 0);
    // Kept in memory, because the same file is written again at the end.
    const TBytesArchivo primero = prueba::Leer(ruta);

    // The marker and the hit points are altered after the save, so the load must drop the first
    // and restore the second to 88.
    unidad->PonerMarcadorInterfaz(unidad);
    unidad->PonerVida(1);
    // Loads over a living soldier, whose body, behaviour and movement have to be replaced and tied
    // to him again.
    ASSERT_EQ(Pasar(unidad, false), 0);
    EXPECT_EQ(unidad->DarMarcadorInterfaz(), nullptr);
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(unidad->DarCajaPantallaGuardada()[i], 0);
    }
    EXPECT_EQ(unidad->DarTropa(), tropa);
    EXPECT_EQ(unidad->DarDefUnidad(), BuscarDefUnidad("LEGIONARIO"));
    EXPECT_EQ(unidad->DarVida(), 88);
    EXPECT_EQ(unidad->DarFila(), 2);
    EXPECT_EQ(unidad->DarColumna(), 1);
    EXPECT_EQ(unidad->DarExperiencia(), 950);
    EXPECT_TRUE(unidad->TropaEnAura(41));
    ASSERT_NE(unidad->DarRegistroFamiliar(), nullptr);
    EXPECT_EQ(unidad->DarRegistroFamiliar()->id, 1234);
    EXPECT_EQ(unidad->DarRegistroFamiliar()->tipo, FAMILIAR_LOBO);
    EXPECT_NE(unidad->DarFlags() & FLAG_UNIDAD_CON_FAMILIAR, 0u);
    EXPECT_EQ(unidad->DarCuerpo()->DarTipo(), 20);
    EXPECT_EQ(unidad->DarCuerpo()->DarReferenciaDibujo(), unidad->DarDibujarModelo());
    EXPECT_EQ(unidad->DarComportamiento()->DarTipo(), 26);
    ASSERT_NE(unidad->DarMovimiento(), nullptr);
    EXPECT_EQ(unidad->DarMovimiento()->DarUnidad(), unidad);
    ASSERT_EQ(Pasar(unidad, true), 0);
    // Equal bytes show that nothing was lost or changed on the way, including fields with no check
    // of their own.
    EXPECT_EQ(prueba::Leer(ruta), primero);
}

TEST_F(UnidadTest, AnEmptySoldierFromTheFactoryLoadsASavedOne) {
    CUnidad* unidad = Soldado("LEGIONARIO", 6.5f, 3.5f, false);
    ASSERT_EQ(Pasar(unidad, true), 0);
    const TBytesArchivo primero = prueba::Leer(ruta);
    // Read before End, after which the soldier no longer has to hold it.
    const int32_t id = unidad->DarHandle();
    // Ended first, so that the loaded soldier can take over the same id in the entity table.
    unidad->End();

    CUnidad* leida = CrearUnidadPorTipo(kCodigoClaseUnidad);
    sueltas.push_back(leida);
    ASSERT_EQ(Pasar(leida, false), 0);
    EXPECT_EQ(leida->DarHandle(), id);
    EXPECT_EQ(mundo.DarTablaEntes().BuscarHandle(id), leida);
    // The saved soldier was a loose one, and loading does not give him a troop.
    EXPECT_EQ(leida->DarTropa(), nullptr);
    ASSERT_EQ(Pasar(leida, true), 0);
    EXPECT_EQ(prueba::Leer(ruta), primero);
}

TEST_F(UnidadTest, ACritterSavesItsSoldierBlockInABlockOfItsOwnAndLoadsBackAsACritter) {
    auto* ardilla = new CCritter;
    sueltas.push_back(ardilla);
    ASSERT_EQ(ardilla->Init("ARDILLA", CrearVector3(5.5f, 0, 5.5f), 0.0f, &mundo), 0);
    ASSERT_EQ(Pasar(ardilla, true), 0);
    const TBytesArchivo primero = prueba::Leer(ruta);
    ardilla->End();

    // The class code picks the class to create, so the caller gets a critter through a soldier's
    // pointer.
    CUnidad* leida = CrearUnidadPorTipo(kCodigoClaseCritter);
    sueltas.push_back(leida);
    ASSERT_EQ(Pasar(leida, false), 0);
    EXPECT_EQ(leida->DarTipo(), TIPO_CRITTER);
    EXPECT_EQ(leida->DarVida(), 10);
    ASSERT_EQ(Pasar(leida, true), 0);
    EXPECT_EQ(prueba::Leer(ruta), primero);

    CUnidad soldado;
    // The reverse does not work: a plain soldier refuses the outer block of a critter with 1.
    EXPECT_EQ(Pasar(&soldado, false), 1) << "a critter's block is no soldier's";
}

TEST_F(UnidadTest, DamagedSoldierBlocksFailTheLoad) {
    CUnidad* unidad = Soldado("LEGIONARIO", 6.5f, 3.5f, false);
    ASSERT_EQ(Pasar(unidad, true), 0);
    const TBytesArchivo bueno = prueba::Leer(ruta);
    // Releases the id before other soldiers try to load the same block.
    unidad->End();
    // The body's type follows its presence byte right after the fields.
    const TBytesArchivo tipoCuerpo{1, 20, 0, 0, 0};
    auto cuerpo = std::search(bueno.begin(), bueno.end(), tipoCuerpo.begin(), tipoCuerpo.end());
    ASSERT_NE(cuerpo, bueno.end());
    TBytesArchivo proyectil = bueno;
    // One past the presence byte lies the low byte of the type, so this turns 20 into 28 and
    // leaves everything else as it was.
    proyectil[static_cast<size_t>(cuerpo - bueno.begin()) + 1] = 28;
    struct Caso {
        const char* nombre;
        TBytesArchivo bytes;
    } casos[] = {
        {"a projectile body", proyectil},
        {"a cut block", TBytesArchivo(bueno.begin(), bueno.end() - 3)},
        {"nothing", {}},
    };
    for (const Caso& c : casos) {
        prueba::Escribir(ruta, c.bytes);
        // A new soldier for each case, so a failed load leaves nothing behind for the next one.
        CUnidad leida;
        EXPECT_EQ(Pasar(&leida, false), 1) << c.nombre;
    }
    CUnidad sinArchivo;
    CContextoSerializacion contexto;
    // A missing file is reported as the same failure, 1.
    EXPECT_EQ(sinArchivo.Serializar(nullptr, &contexto), 1);
}

}  // namespace
