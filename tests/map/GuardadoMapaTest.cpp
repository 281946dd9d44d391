// The logic map's saved block, its failures on corrupt input, the 9-byte cell record, and the
// placement routines that lie beside the map's grid.

#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ai/objectives/CreacionObjetivos.h"
#include "base/Archivo.h"
#include "base/Fichero.h"
#include "map/AccesoMuralla.h"
#include "map/EngancheTorre.h"
#include "map/Escala.h"
#include "map/Fortaleza.h"
#include "map/MapaLogico.h"
#include "map/Muralla.h"
#include "map/Obstaculo.h"
#include "map/RegistroCasilla.h"
#include "structures/Andamio.h"
#include "structures/Barracon.h"
#include "structures/Guarnicion.h"
#include "structures/Pueblo.h"
#include "structures/Puente.h"
#include "tests/base/ArchivoPrueba.h"
#include "tests/map/EstructurasPrueba.h"
#include "tests/map/MapaAscii.h"
#include "tests/map/PuntoPrueba.h"
#include "troops/Civilizacion.h"
#include "world/ContextoSerializacion.h"
#include "world/Mundo.h"

namespace {

using TBytes = std::vector<uint8_t>;

// A structure of a class that no factory knows.
class CEstructuraDesconocida : public CEstructura {
public:
    // Saving accepts this code; only the load, which has to pick a class from it, fails.
    int DarCodigoClase() const override { return 42; }
};

using prueba::Pasar;
using prueba::Leer;
using prueba::Escribir;

// A test that uses a new file name must also add it to the list in TearDown, or the file stays
// behind.
std::string Ruta(const char* nombre) {
    return prueba::RutaTemporal("mapa", nombre);
}

// Runs the save/load operation over the file in that direction; returns its result.
// A mission's world as its scenario leaves it before a saved game is read: a 30 x 30 map (3 x 3
// sectors) with one fortress whose section 31 runs along its top wall.
struct TEscenario {
    // The checks are EXPECT because gtest's ASSERT macros return from the function, which a
    // constructor does not allow.
    TEscenario() {
        EXPECT_EQ(mundo.Reiniciar(), 0);
        EXPECT_EQ(mapa.Init(&mundo, 30, 30), 0);
        for (int y = 2; y <= 8; y++) {
            for (int x = 2; x < 10; x++) {
                // Row 2 becomes wall terrain and rows 3 to 8 fortress interior, for columns 2 to
                // 9.
                uint32_t palabra = PalabraDeCaracter(y == 2 ? 'm' : 'I');
                mapa.PonerCasilla(y, x, TCasillaLogica{{palabra, palabra}});
            }
        }
        mundo.PonerEscenarioVisual(&escenario);
        fortaleza = new CFortaleza;
        // The corners are cell edges, so (2, 2) to (10, 9) encloses exactly columns 2 to 9 and
        // rows 2 to 8 filled above.
        fortaleza->Init(&mapa, 0, P(2, 2), P(10, 9));
        EXPECT_EQ(mapa.DarFortalezas().Insertar(fortaleza, -1), 0);
        muralla = new CMuralla;
        // Poblar names this id when it places the ladder.
        muralla->id = 31;
        // The corners go round the footprint of the wall row: x from 2 to 10 and z from 2 to 3.
        muralla->esquinas[0] = CrearVector3(2, 2, 2);
        muralla->esquinas[1] = CrearVector3(10, 2, 2);
        muralla->esquinas[2] = CrearVector3(10, 2, 3);
        muralla->esquinas[3] = CrearVector3(2, 2, 3);
        EXPECT_EQ(fortaleza->AnyadirMuralla(muralla), 0);
        contexto.PonerMundo(&mundo);
        contexto.PonerEscenarioVisual(&escenario);
    }

    template <class T>
    T* Crear(TVector2D punto) {
        // The tests put the new structure on the map's lists themselves, or delete it when they
        // leave it out.
        return CrearEstructuraEn<T>(&mundo, punto);
    }
    // Sectors with troops, units and obstacles, three structure kinds, and the fortress with a
    // placed ladder and a docked tower.
    void Poblar() {
        // A sector is 10 cells wide, so both troops share sector (1, 1), and their order can be
        // checked after a load. The unit falls in (2, 0), the critter in (0, 2) and the obstacle
        // at (12, 22) in (1, 2), with the x index first.
        mapa.AnyadirTropaASector(0x2001, P(15, 15));
        mapa.AnyadirTropaASector(0x2002, P(15, 15));
        mapa.AnyadirUnidadASector(0x3001, P(25, 5));
        mapa.AnyadirCritterASector(0x4001, P(1, 28));
        // A local object is enough, since the sector's list holds the obstacle's id, 77.
        CObstaculo obstaculo;
        obstaculo.id = 77;
        obstaculo.centro = P(12, 22);
        mapa.AnyadirObstaculoASector(&obstaculo);

        CPuente* puente = Crear<CPuente>(P(18, 12));
        CPueblo* pueblo = Crear<CPueblo>(P(22, 22));
        CAndamio* andamio = Crear<CAndamio>(P(14, 25));
        // Each of these calls enters the structure both in the list of its kind and in the general
        // one. The order matters to the round-trip test, which expects the village at index 1 of
        // the general list.
        EXPECT_GT(mapa.AnyadirPuente(puente), 0);
        EXPECT_GT(mapa.AnyadirPueblo(pueblo), 0);
        EXPECT_GT(mapa.AnyadirAndamio(andamio), 0);
        for (CEstructura* estructura : {static_cast<CEstructura*>(puente),
                                        static_cast<CEstructura*>(pueblo),
                                        static_cast<CEstructura*>(andamio)}) {
            // Sector membership is a separate step from the map's lists.
            mapa.AnyadirEstructuraASector(estructura);
        }
        pueblo->PonerNombre("Aldea");

        // The ladder goes to section 31, which the constructor has already hung on the fortress.
        // The angle is minus a quarter turn, in radians.
        EXPECT_TRUE(mapa.ColocarEscala(0, P(5.5f, 5.0f), 31, -1.5707964f, nullptr));
        // The tower is wired by hand, and all links have to agree: the access points at the
        // section, the section lists the access, and the fortress lists the tower. Tower and
        // access carry 0x2001, the handle of the first troop added above.
        auto* torre = new TEngancheTorre;
        torre->handle = 0x2001;
        torre->acceso = new TAccesoMuralla;
        torre->acceso->muralla = muralla;
        torre->acceso->tipo = ACCESO_TORRE_ASEDIO;
        torre->acceso->handle = 0x2001;
        // The first point lies on the wall row (z 2 to 3), the second in front of the wall,
        // outside the fortress.
        torre->acceso->PonerPuntosUnitarios(P(7, 2.5f), P(7, 0.5f));
        EXPECT_EQ(muralla->AnyadirAcceso(torre->acceso), 0);
        EXPECT_EQ(fortaleza->AnyadirEnganche(torre), 0);
    }

    // Saving and loading run the same Serializar; only the flag given to Pasar sets the direction,
    // so a field cannot be written in one order here and read in another.
    int Guardar(const std::string& ruta) {
        return Pasar(ruta, true, [&](CArchivo* a) { return mapa.Serializar(a, &contexto); });
    }
    int Cargar(const std::string& ruta) {
        return Pasar(ruta, false, [&](CArchivo* a) { return mapa.Serializar(a, &contexto); });
    }

    CEscenarioPrueba escenario;  // outlives the world, whose ladders destroy their objects
    CDefinicionesAndamioPrueba definicionesAndamio;
    CMundo mundo;
    // Bound to the world's own map, so mundo has to stay declared above it: members are
    // initialised in declaration order.
    CMapaLogico& mapa = mundo.DarMapa();
    CContextoSerializacion contexto;
    CFortaleza* fortaleza = nullptr;
    CMuralla* muralla = nullptr;
};

class GuardadoMapaTest : public ::testing::Test {
protected:
    void TearDown() override {
        // Not every test writes all three files; removing a missing one merely returns an error,
        // which is ignored.
        for (const char* nombre : {"a", "b", "corto"}) {
            std::remove(Ruta(nombre).c_str());
        }
    }
};

TEST_F(GuardadoMapaTest, WriteReadWriteGivesTheSameBytes) {
    TEscenario original;
    original.Poblar();
    ASSERT_EQ(original.Guardar(Ruta("a")), 0);

    // The target already has its fortress and section 31 from the constructor. The load has to
    // attach the saved ladder and tower to these existing objects, which is why the checks below
    // go through cargado's own pointers.
    TEscenario cargado;
    ASSERT_EQ(cargado.Cargar(Ruta("a")), 0);
    ASSERT_EQ(cargado.Guardar(Ruta("b")), 0);
    EXPECT_EQ(Leer(Ruta("a")), Leer(Ruta("b")));

    CMapaLogico& mapa = cargado.mapa;
    EXPECT_EQ(mapa.DarEstructuras().DarNumElementos(), 3);
    ASSERT_EQ(mapa.DarPueblos().DarNumElementos(), 1);
    EXPECT_STREQ(mapa.DarPueblos()[0]->DarNombre(), "Aldea");
    // Compares pointers: the village list must refer to the object in the general list, not to a
    // second copy of it.
    EXPECT_EQ(mapa.DarPueblos()[0], mapa.DarEstructuras()[1]);
    EXPECT_EQ(mapa.DarPuentes().DarNumElementos(), 1);
    EXPECT_EQ(mapa.DarAndamios().DarNumElementos(), 1);
    TSectorMapa* sector = mapa.DarSector(1, 1);
    ASSERT_EQ(sector->tropas.DarNumElementos(), 2);
    EXPECT_EQ(sector->tropas[0], 0x2001);
    EXPECT_EQ(sector->tropas[1], 0x2002);
    EXPECT_EQ(mapa.DarSector(1, 2)->obstaculos[0], 77);
    // The docked tower's access hangs on its section again; the ladder's too.
    ASSERT_EQ(cargado.fortaleza->torres.DarNumElementos(), 1);
    EXPECT_TRUE(cargado.muralla->TieneAcceso(cargado.fortaleza->torres[0]->acceso));
    ASSERT_EQ(cargado.fortaleza->escalas.DarNumElementos(), 1);
    EXPECT_TRUE(cargado.muralla->TieneAcceso(cargado.fortaleza->escalas[0]->acceso));
}

TEST_F(GuardadoMapaTest, AnEmptyMapReadsBackEmptyListsOfCapacity32) {
    TEscenario original;
    ASSERT_EQ(original.Guardar(Ruta("a")), 0);
    TEscenario cargado;
    ASSERT_EQ(cargado.Cargar(Ruta("a")), 0);
    for (CVectorDinamico<CEstructura*>* lista :
         {&cargado.mapa.DarEstructuras(), &cargado.mapa.DarPueblos(), &cargado.mapa.DarPuentes(),
          &cargado.mapa.DarTorresDefensa(), &cargado.mapa.DarAndamios(),
          &cargado.mapa.DarBarracones()}) {
        // An empty list must come back with room for 32 elements, not with capacity zero.
        EXPECT_EQ(lista->DarNumElementos(), 0);
        EXPECT_EQ(lista->DarCapacidad(), 32);
    }
    // The last sector of the 3 x 3 table, so the read has gone through all the others.
    EXPECT_EQ(cargado.mapa.DarSector(2, 2)->estructuras.DarCapacidad(), 32);
}

TEST_F(GuardadoMapaTest, AReferenceThatNoLongerResolvesIsDropped) {
    TEscenario original;
    original.Poblar();
    // A village the save lists but does not own: the loading world never gets it.
    CPueblo* ajeno = original.Crear<CPueblo>(P(3, 25));
    // Inserted straight into the village list, bypassing AnyadirPueblo, so the general list does
    // not have it. At index 0 it precedes "Aldea", which must move up to index 0 once the
    // reference is dropped.
    ASSERT_EQ(original.mapa.DarPueblos().Insertar(ajeno, 0), 0);
    ASSERT_EQ(original.Guardar(Ruta("a")), 0);

    TEscenario cargado;
    ASSERT_EQ(cargado.Cargar(Ruta("a")), 0);
    ASSERT_EQ(cargado.mapa.DarPueblos().DarNumElementos(), 1);
    EXPECT_STREQ(cargado.mapa.DarPueblos()[0]->DarNombre(), "Aldea");
    // The map does not own this village, so the test frees it.
    delete ajeno;
}

TEST_F(GuardadoMapaTest, AnUnknownClassCodeFailsTheLoad) {
    TEscenario original;
    original.Poblar();
    // The structure goes into the owned list, whose entries the load has to create again from
    // their class codes.
    ASSERT_GT(original.mapa.AnyadirEstructuraPropia(
                  original.Crear<CEstructuraDesconocida>(P(20, 5))),
              0);
    // The save itself succeeds, so the result 1 below comes from reading.
    ASSERT_EQ(original.Guardar(Ruta("a")), 0);
    TEscenario cargado;
    EXPECT_EQ(cargado.Cargar(Ruta("a")), 1);
}

TEST_F(GuardadoMapaTest, EveryTruncatedBlockFails) {
    TEscenario original;
    original.Poblar();
    ASSERT_EQ(original.Guardar(Ruta("a")), 0);
    const TBytes bytes = Leer(Ruta("a"));
    // One scenario takes all the failed loads in turn. Each may stop at a different point, and the
    // map must still accept the next load, up to the complete block at the end.
    TEscenario cargado;
    // Covers each proper prefix, from the empty file to the block without its last byte.
    for (size_t longitud = 0; longitud < bytes.size(); longitud++) {
        Escribir(Ruta("corto"), TBytes(bytes.begin(), bytes.begin() + longitud));
        EXPECT_NE(cargado.Cargar(Ruta("corto")), 0) << longitud << " of " << bytes.size();
    }
    EXPECT_EQ(cargado.Cargar(Ruta("a")), 0);
}

TEST_F(GuardadoMapaTest, ASectorTableOfAnotherShapeFails) {
    TEscenario original;
    ASSERT_EQ(original.Guardar(Ruta("a")), 0);
    TEscenario cargado;
    // At 45 cells wide the map has more sector columns than the 3 in the save, so the stored shape
    // no longer matches the table.
    ASSERT_EQ(cargado.mapa.Init(&cargado.mundo, 45, 30), 0);
    EXPECT_EQ(cargado.Cargar(Ruta("a")), 1);
}

TEST_F(GuardadoMapaTest, HugeCountsAndABadDebugModeFail) {
    TEscenario original;
    ASSERT_EQ(original.Guardar(Ruta("a")), 0);
    const TBytes bytes = Leer(Ruta("a"));
    // The block starts with the sector rows and columns, then each sector's five counts.
    struct Caso {
        size_t desplazamiento;
        uint8_t valor;
    };
    // Numbers are stored low byte first, so offsets 0 and 4 hold the two dimensions and 8 + 3 is
    // the high byte of the first sector's first count. That count is 0 in this empty map: 0x7F
    // makes it 2130706432 and 0xFF makes it -16777216, so both huge and negative counts must fail.
    // The last case turns the first dimension from 3 into 9.
    const Caso casos[] = {{8 + 3, 0x7F}, {8 + 3, 0xFF}, {0, 9}};
    for (const Caso& caso : casos) {
        TBytes corrupto = bytes;
        corrupto[caso.desplazamiento] = caso.valor;
        Escribir(Ruta("corto"), corrupto);
        // A fresh scenario for each case keeps one failed load from influencing the next.
        TEscenario cargado;
        EXPECT_EQ(cargado.Cargar(Ruta("corto")), 1) << caso.desplazamiento;
    }
}

TEST_F(GuardadoMapaTest, NullArchiveOrContextFails) {
    TEscenario escenario;
    CContextoSerializacion contexto;
    EXPECT_EQ(escenario.mapa.Serializar(nullptr, &contexto), 1);
    // Goes through a real open archive, so that the context is the only thing missing.
    auto sinContexto = [&](CArchivo* a) { return escenario.mapa.Serializar(a, nullptr); };
    EXPECT_EQ(Pasar(Ruta("a"), true, sinContexto), 1);
    TSectorMapa sector;
    EXPECT_EQ(sector.Serializar(nullptr, &contexto), 1);
}

TEST_F(GuardadoMapaTest, CellRecordIsNineBytes) {
    CContextoSerializacion contexto;
    TRegistroCasilla registro{-7, 123456, 0xE5};
    auto escribir = [&](CArchivo* a) { return SerializarRegistroCasilla(a, &contexto, &registro); };
    ASSERT_EQ(Pasar(Ruta("a"), true, escribir), 0);
    // Two 32-bit values, low byte first, then one byte, with no padding: -7 is F9 FF FF FF, and
    // 123456 is 0x0001E240, stored as 40 E2 01 00. The fields are written one by one in effect,
    // since a plain memory image would normally be padded to 12 bytes.
    const TBytes esperado = {0xF9, 0xFF, 0xFF, 0xFF, 0x40, 0xE2, 0x01, 0x00, 0xE5};
    EXPECT_EQ(Leer(Ruta("a")), esperado);
    TRegistroCasilla leido;
    ASSERT_EQ(Pasar(Ruta("a"), false,
                    [&](CArchivo* a) { return SerializarRegistroCasilla(a, &contexto, &leido); }),
              0);
    EXPECT_EQ(leido.x, -7);
    EXPECT_EQ(leido.y, 123456);
    EXPECT_EQ(leido.dato, 0xE5);
    // Eight bytes still hold both coordinates; only the final byte is missing, and that alone must
    // fail the read.
    Escribir(Ruta("corto"), TBytes(esperado.begin(), esperado.begin() + 8));
    EXPECT_EQ(Pasar(Ruta("corto"), false,
                    [&](CArchivo* a) { return SerializarRegistroCasilla(a, &contexto, &leido); }),
              1);
    EXPECT_EQ(SerializarRegistroCasilla(nullptr, &contexto, &leido), 1);
}

TEST(ContadorObjetivosTest, AMissionLoadNumbersObjectivesFromZero) {
    // Creating an objective uses up a number, and deleting it does not give the number back.
    delete CrearObjetivoIniciado(OBJETIVO_ATACAR_PUNTO, nullptr);
    // Only "greater than zero" can be expected, because the counter is shared by the whole process
    // and earlier tests may have advanced it.
    EXPECT_GT(SiguienteIdObjetivo(), 0);
    ReiniciarContadorObjetivos();
    EXPECT_EQ(SiguienteIdObjetivo(), 0);
}

// --- placement routines ---

TEST(RutinasMapaTest, BarracksJoinTheFortressThatContainsThem) {
    TEscenario escenario;
    // The fortress spans x 2 to 10 and z 2 to 9. Both barracks have z 6.5, so x alone decides: 5.5
    // is inside and 20.5 outside.
    CBarracon* dentro = escenario.Crear<CBarracon>(P(5.5f, 6.5f));
    CBarracon* fuera = escenario.Crear<CBarracon>(P(20.5f, 6.5f));
    ASSERT_GT(escenario.mapa.AnyadirBarracon(dentro), 0);
    ASSERT_GT(escenario.mapa.AnyadirBarracon(fuera), 0);
    // The link is made by this pass over barracks already on the map, so it has to run after they
    // are added.
    escenario.mapa.AsignarCuartelesAFortalezas();
    ASSERT_EQ(escenario.fortaleza->barracones.DarNumElementos(), 1);
    EXPECT_EQ(escenario.fortaleza->barracones[0], dentro);
}

TEST(RutinasMapaTest, NearestTransitableNeighbourCell) {
    CMundo mundo;
    ASSERT_EQ(mundo.Reiniciar(), 0);
    ASSERT_EQ(CargarMapaAscii(&mundo.DarMapa(), &mundo,
                              {
                                  "#######",
                                  "#######",
                                  "###.###",
                                  "#######",
                                  "#####.#",
                                  "#######",
                              }),
              0);
    CMapaLogico& mapa = mundo.DarMapa();
    TVector2D salida;
    // From (3, 3) toward (6, 5): of the free cells (3, 2) and (5, 4), the latter is nearer.
    EXPECT_EQ(mapa.DarCasillaTransitableVecina(&salida, P(3.2f, 3.7f), P(6.5f, 5.5f), 0, 0, 0),
              &salida);
    EXPECT_FLOAT_EQ(salida.x, 5.5f);
    EXPECT_FLOAT_EQ(salida.z, 4.5f);
    // None free around: the start cell's centre, not the target.
    mapa.DarCasilla(3, 2).palabra[0] = FLAG_NOPASABLE;
    mapa.DarCasilla(5, 4).palabra[0] = FLAG_NOPASABLE;
    mapa.DarCasillaTransitableVecina(&salida, P(3.2f, 3.7f), P(6.5f, 5.5f), 0, 0, 0);
    EXPECT_FLOAT_EQ(salida.x, 3.5f);
    EXPECT_FLOAT_EQ(salida.z, 3.5f);
}

TEST(RutinasMapaTest, BridgeAtACellTakesOnlyTheFirstStructureClose) {
    TEscenario escenario;
    CMapaLogico& mapa = escenario.mapa;
    CEstructura* otra = escenario.Crear<CEstructura>(P(15, 15));
    CPuente* puente = escenario.Crear<CPuente>(P(16, 15));
    // The order counts: the plain structure is added first, so the lookup meets it before the
    // bridge.
    for (CEstructura* estructura : {otra, static_cast<CEstructura*>(puente)}) {
        ASSERT_GT(mapa.AnyadirEstructuraPropia(estructura), 0);
        mapa.AnyadirEstructuraASector(estructura);
    }
    int32_t handle = 0;
    // The nearby bridge is not considered once another structure has been found, and the handle is
    // reset to -1.
    EXPECT_FALSE(mapa.DarPuenteEnCasilla(TCasilla{15, 15}, -1, &handle));
    EXPECT_EQ(handle, -1);

    // With the plain structure gone, the bridge at (16, 15), one cell from the one asked for, is
    // the first found. The retired structure is the test's to delete.
    mapa.RetirarEstructura(otra);
    EXPECT_TRUE(mapa.DarPuenteEnCasilla(TCasilla{15, 15}, -1, &handle));
    EXPECT_EQ(handle, puente->DarHandle());
    delete otra;

    CAndamio* andamio = CrearAndamioEn(&escenario.mundo, P(5, 25), true);
    ASSERT_GT(mapa.AnyadirAndamio(andamio), 0);
    mapa.AnyadirEstructuraASector(andamio);
    // A scaffold gives false and yet fills in its handle, so a caller cannot take a valid handle
    // to mean a bridge.
    EXPECT_FALSE(mapa.DarPuenteEnCasilla(TCasilla{6, 24}, -1, &handle));
    EXPECT_EQ(handle, andamio->DarHandle());
    // This cell is in the scaffold's own sector but four cells from it: distance decides, not the
    // sector.
    EXPECT_FALSE(mapa.DarPuenteEnCasilla(TCasilla{9, 25}, -1, &handle));
    EXPECT_EQ(handle, -1);
}

TEST(RutinasMapaTest, PointInRadiusIsStrict) {
    CLista<TVector2D> puntos;
    puntos.Anyadir(P(3, 0));
    // The point is exactly 3 from the centre, so radius 3 leaves it out and 3.01 takes it in.
    EXPECT_FALSE(CMapaLogico::HayPuntoEnRadio(P(0, 0), &puntos, 3.0f));
    EXPECT_TRUE(CMapaLogico::HayPuntoEnRadio(P(0, 0), &puntos, 3.01f));
    CLista<TVector2D> vacia;
    EXPECT_FALSE(CMapaLogico::HayPuntoEnRadio(P(0, 0), &vacia, 100.0f));
    EXPECT_FLOAT_EQ(CMapaLogico::DarDistanciaFrenteMuralla(), 3.2f);
}

TEST(RutinasMapaTest, VillagesWithTheirOwnGarrison) {
    TEscenario escenario;
    // A garrison finds its owner by name among the world's civilizations.
    CCivilizacion& propia = *escenario.mundo.NuevaCivilizacion("PROPIA");
    CCivilizacion& ajena = *escenario.mundo.NuevaCivilizacion("AJENA");
    // Both civilizations must be registered before the garrisons are given an owner, because the
    // owner is looked up by name.
    ASSERT_TRUE(escenario.mundo.AnyadirCivilizacion(&propia));
    ASSERT_TRUE(escenario.mundo.AnyadirCivilizacion(&ajena));
    CGuarnicion* guarnicionPropia = escenario.Crear<CGuarnicion>(P(20, 20));
    guarnicionPropia->PonerCivilizacion(&propia);
    CGuarnicion* guarnicionAjena = escenario.Crear<CGuarnicion>(P(24, 20));
    guarnicionAjena->PonerCivilizacion(&ajena);
    // An empty village is on its garrison's side; one without garrison is nobody's.
    for (CEstructura* guarnicion : {guarnicionPropia, guarnicionAjena,
                                    static_cast<CGuarnicion*>(nullptr), guarnicionPropia}) {
        CPueblo* pueblo = escenario.Crear<CPueblo>(P(22, 22));
        // Four villages are linked in turn to the own garrison, the other one, none (-1) and the
        // own one again, which gives the counts 2 and 1 below. Two villages may share a garrison,
        // and each of them counts.
        pueblo->PonerIdEnlazada(guarnicion ? guarnicion->DarHandle() : -1);
        ASSERT_GT(escenario.mapa.AnyadirPueblo(pueblo), 0);
    }
    EXPECT_EQ(escenario.mapa.ContarPueblosConGuarnicion(&propia), 2);
    EXPECT_EQ(escenario.mapa.ContarPueblosConGuarnicion(&ajena), 1);
    // The garrisons were never added to the map, so the test deletes them.
    delete guarnicionPropia;
    delete guarnicionAjena;
}

}  // namespace
