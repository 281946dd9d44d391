/*
 * Checks the cell area an AI brain keeps: a rectangle of the map with one entry per troop, holding
 * a copy of its power, cell, destination and flags. Init fixes the rectangle and creates the
 * helper objects, AnyadirTropa copies a troop into an entry, and Refrescar later drops dead
 * troops, updates the entries it may and works out the power shares. The tests change troops
 * between those steps to tell the copies from the live state. The save tests pass the area through
 * one file, `ruta`, which has to be written before it is loaded.
 */
#include "ai/analysis/AreaCeldas.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ai/analysis/CubetasArea.h"
#include "ai/groups/GruposContacto.h"
#include "ai/groups/SeguidorCeldas.h"
#include "combat/ComportamientoTropa.h"
#include "movement/MovimientoTropa.h"
#include "tests/ai/MapaMitadPrueba.h"
#include "tests/ai/TropasIAPrueba.h"
#include "world/MapaVisibilidad.h"

namespace {

// Binary mode keeps the bytes as they were written. A file that can't be opened gives an empty
// vector, not an error.
std::vector<char> LeerBytes(const std::string& ruta) {
    std::ifstream fichero(ruta, std::ios::binary);
    return {std::istreambuf_iterator<char>(fichero), std::istreambuf_iterator<char>()};
}

// Truncating matters for the shortened records: bytes of a longer earlier save would otherwise
// remain behind them.
void EscribirBytes(const std::string& ruta, const std::vector<char>& bytes) {
    std::ofstream fichero(ruta, std::ios::binary | std::ios::trunc);
    fichero.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

// Roma's brain watches the whole 30 x 30 map unless a case says otherwise.
class AreaCeldasTest : public TropasIAPrueba {
protected:
    // The base fixture goes first, because the brain is prepared with its civilisation and world.
    void SetUp() override {
        TropasIAPrueba::SetUp();
        PrepararCerebroArea(&cerebro, roma, &mundo);
    }

    // Both corners belong to the area, so 0 to 29 covers all 30 cells of a side. The final 0 asks
    // for no coverage followers.
    void IniciarArea(TCasilla desde = {0, 0}, TCasilla hasta = {29, 29}) {
        ASSERT_EQ(area.Init(&cerebro, desde, hasta, 0), 0);
    }

    // A troop Roma's player sees.
    CTropa* Vista(CCivilizacion* civilizacion, float x, float z, int32_t n = 4) {
        CTropa* tropa = NuevaTropa(civilizacion, x, z, n);
        if (tropa) {
            // The mask is replaced by the single bit of Roma's player, so visibility to Roma is
            // all that it states.
            tropa->PonerMascaraVisibilidad(1u << roma->DarJugador());
        }
        return tropa;
    }

    // 100 of power for each soldier's worth (10) of hit points.
    static void PonerPotencia(CTropa* tropa, int32_t potencia) {
        // SumarVida takes a difference, so the current hit points are subtracted from the target.
        // A troop of four starts with 40, and a power of 300 needs 30, which makes the change -10.
        tropa->SumarVida(potencia / 10 - tropa->DarVida());
    }

    static void Trabar(CTropa* tropa) {
        CComportamientoTropa* comportamiento = tropa->DarComportamiento();
        // The flag is added to those already set, so the rest of the behaviour's state is kept.
        comportamiento->PonerFlags(comportamiento->DarFlags() | FLAG_COMPORTAMIENTO_TRABADA);
    }

    // Answers the size of the saved file, or -1 if saving failed, so one check for a size above 0
    // covers both. The file stays at `ruta` for LeerBytes and Cargar.
    long Guardar(CAreaCeldas* origen) {
        CContextoSerializacion contexto;
        contexto.PonerCerebroIA(&cerebro);
        const int resultado = prueba::Pasar(
            ruta, true, [&](CArchivo* archivo) { return origen->Serializar(archivo, &contexto); });
        return resultado == 0 ? static_cast<long>(std::filesystem::file_size(ruta)) : -1;
    }

    // Loads whatever `ruta` holds at that moment, which may be a damaged copy, and answers 0 only
    // on success. The context must carry the brain, as it did when saving.
    int Cargar(CAreaCeldas* destino) {
        CContextoSerializacion contexto;
        contexto.PonerCerebroIA(&cerebro);
        return prueba::Pasar(ruta, false, [&](CArchivo* archivo) {
            return destino->Serializar(archivo, &contexto);
        });
    }

    CAreaCeldas area;
};

TEST_F(AreaCeldasTest, TheRectangleIsClampedOrderedAndNeverThinnerThanTwoCells) {
    struct TCaso {
        const char* nombre;
        TCasilla desde, hasta, minimo, maximo;
    };
    // A side of one cell grows by one towards the far edge, as y does from 10 to 11. On the last
    // column there is no cell 30, so x grows backwards to 28 instead. Corners off the map are
    // clamped and put in order: -4 becomes 0 and 40 becomes 29.
    const TCaso casos[] = {
        {"equal corners on the last column", {29, 10}, {29, 10}, {28, 10}, {29, 11}},
        {"equal corners at the origin", {0, 0}, {0, 0}, {0, 0}, {1, 1}},
        {"corners given in reverse", {20, 25}, {5, 3}, {5, 3}, {20, 25}},
        {"corners off the map", {-4, 40}, {35, -1}, {0, 0}, {29, 29}},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        ASSERT_EQ(area.Init(&cerebro, caso.desde, caso.hasta, 0), 0);
        EXPECT_EQ(area.DarCeldaMin().x, caso.minimo.x);
        EXPECT_EQ(area.DarCeldaMin().y, caso.minimo.y);
        EXPECT_EQ(area.DarCeldaMax().x, caso.maximo.x);
        EXPECT_EQ(area.DarCeldaMax().y, caso.maximo.y);
        EXPECT_EQ(area.DarAncho(), caso.maximo.x - caso.minimo.x + 1);
        EXPECT_EQ(area.DarAlto(), caso.maximo.y - caso.minimo.y + 1);
        // The value -1 means not yet worked out, which differs from the 0 that a refresh gives
        // when there is no free enemy power.
        EXPECT_EQ(area.DarCuotaBosque(), -1.0f) << "no shares before the first refresh";
        EXPECT_NE(area.DarInfluencia(), nullptr);
        EXPECT_NE(area.DarAlcance(), nullptr);
        EXPECT_NE(area.DarCubetas(), nullptr);
        EXPECT_NE(area.DarGruposContacto(), nullptr);
    }
}

TEST_F(AreaCeldasTest, InitAsksForTheFollowersAndFailsWithoutABrainOrWorld) {
    // Each follower has its own flag: COBERTURA_2 creates the one at index 1 and leaves index 0
    // null. A new follower reads 0.
    ASSERT_EQ(area.Init(&cerebro, {0, 0}, {9, 9}, CAreaCeldas::COBERTURA_2), 0);
    EXPECT_EQ(area.DarCobertura(0), nullptr);
    ASSERT_NE(area.DarCobertura(1), nullptr);
    EXPECT_EQ(area.DarCobertura(1)->DarValor(3.0f, 3.0f), 0);

    // This Init runs on an area that was working. Its failure also discards what the earlier Init
    // had built.
    EXPECT_EQ(area.Init(nullptr, {0, 0}, {9, 9}, 0), 1);
    EXPECT_FALSE(area.EstaInicializado());
    EXPECT_EQ(area.DarInfluencia(), nullptr) << "a failed Init keeps nothing";

    // A brain that has a civilisation but no world is refused just like a null brain.
    CCerebroIA sinMundo;
    sinMundo.PonerCivilizacion(roma);
    EXPECT_EQ(area.Init(&sinMundo, {0, 0}, {9, 9}, 0), 1);

    CGruposContacto contactos;
    EXPECT_EQ(contactos.Init(&area, nullptr), 1);
    EXPECT_EQ(contactos.Init(nullptr, &mundo), 1);
}

TEST_F(AreaCeldasTest, AnEntryIsFilledFromItsTroopOncePerId) {
    IniciarArea();
    CTropa* aliada = NuevaTropa(etruria, 12.5f, 7.25f);
    CTropa* enemiga = Vista(galia, 20.0f, 4.0f);
    ASSERT_NE(aliada, nullptr);
    ASSERT_NE(enemiga, nullptr);
    PonerPotencia(aliada, 300);
    Trabar(enemiga);

    // AnyadirTropa answers the number of entries after the call, so a repeated or dead id shows as
    // an unchanged count. The troop and its handle lead to the same entry.
    EXPECT_EQ(area.AnyadirTropa(aliada), 1);
    EXPECT_EQ(area.AnyadirTropa(aliada->DarHandle()), 1) << "the same troop twice";
    EXPECT_EQ(area.AnyadirTropa(HandleMuerto()), 1) << "a dead id adds nothing";
    EXPECT_EQ(area.AnyadirTropa(enemiga->DarHandle()), 2);

    const TEntradaTropa* entrada = area.BuscarEntrada(aliada->DarHandle());
    ASSERT_NE(entrada, nullptr);
    EXPECT_EQ(entrada->potencia, 300.0f);
    EXPECT_EQ(entrada->extension, DarVelocidadTropa(aliada));
    // The cell is the position with its fraction dropped, 12.5 to 12 and 7.25 to 7, and the cell's
    // y comes from the world's z. A troop that was given no order has its own position as
    // destination.
    EXPECT_EQ(entrada->casilla.x, 12);
    EXPECT_EQ(entrada->casilla.y, 7);
    EXPECT_EQ(entrada->clase.mascaraTerreno, DarMascaraTerrenoTropa(aliada));
    EXPECT_EQ(entrada->destinoX, 12.5f);
    EXPECT_EQ(entrada->destinoZ, 7.25f);
    // The mask limits the comparison to three flags, so any other flag may be set without failing
    // the test. The ally was not made visible to Roma's player and so lacks ENTRADA_VISTA.
    EXPECT_EQ(entrada->banderas & (ENTRADA_ALIADA | ENTRADA_VISTA | ENTRADA_COMPROMETIDA),
              ENTRADA_ALIADA);

    entrada = area.BuscarEntrada(enemiga->DarHandle());
    ASSERT_NE(entrada, nullptr);
    EXPECT_EQ(entrada->banderas & (ENTRADA_ALIADA | ENTRADA_VISTA | ENTRADA_COMPROMETIDA),
              ENTRADA_VISTA | ENTRADA_COMPROMETIDA);

    // The ally was at index 0 of two entries. Once it is gone one is left, so removing it again
    // answers 1, and the enemy now stands at index 0.
    EXPECT_EQ(area.QuitarTropa(aliada->DarHandle()), 0);
    EXPECT_EQ(area.QuitarTropa(aliada->DarHandle()), 1) << "an absent id answers the count";
    EXPECT_EQ(area.DarEntrada(0).id, enemiga->DarHandle());
}

TEST_F(AreaCeldasTest, RefrescarDropsTheDeadAndRefreshesOnlyWhatThePlayerSees) {
    IniciarArea();
    CTropa* a = Vista(galia, 3.0f, 3.0f);
    CTropa* muerta = Vista(galia, 5.0f, 5.0f);
    CTropa* oculta = NuevaTropa(galia, 7.0f, 7.0f);
    CTropa* c = Vista(galia, 9.0f, 9.0f);
    ASSERT_TRUE(a && muerta && oculta && c);
    for (CTropa* tropa : {a, muerta, oculta, c}) {
        area.AnyadirTropa(tropa);
    }
    mundo.DestruirTropa(muerta);
    // The troops change after they were added, so each entry shows whether Refrescar read its
    // troop again. The hidden one is moved and hurt too, which makes a wrong update visible in
    // both its cell and its power.
    a->PonerPosicion3D(CrearVector3(4.5f, 0.0f, 6.5f));
    oculta->PonerPosicion3D(CrearVector3(15.5f, 0.0f, 16.5f));
    oculta->SumarVida(-oculta->DarVida() / 2);
    a->SumarVida(-a->DarVida() / 2);

    area.Refrescar();
    // The entries were a, muerta, oculta and c at 0 to 3. Taking out index 1 moves c there from
    // index 3 and leaves oculta at 2, so an index held across a refresh may point to another
    // troop.
    ASSERT_EQ(area.DarNumEntradas(), 3);
    EXPECT_EQ(area.DarEntrada(0).id, a->DarHandle());
    EXPECT_EQ(area.DarEntrada(1).id, c->DarHandle()) << "the last entry took the dead one's place";
    EXPECT_EQ(area.DarEntrada(2).id, oculta->DarHandle());
    EXPECT_EQ(area.DarEntrada(0).casilla.x, 4);
    EXPECT_EQ(area.DarEntrada(0).casilla.y, 6);
    // Half of 40 hit points leaves 20, which is a power of 200.
    EXPECT_EQ(area.DarEntrada(0).potencia, 200.0f);
    EXPECT_EQ(area.DarEntrada(2).casilla.x, 7) << "an unseen enemy keeps its old cell";
    EXPECT_EQ(area.DarEntrada(2).potencia, 400.0f) << "and its old power";
}

TEST_F(AreaCeldasTest, TheSharesSplitFreeEnemyPowerByTheGroundThatBlocksIt) {
    // A terrain mask has one bit for each ground type the troop can't enter.
    const uint32_t bosque = 1u << BOSQUE_CERRADO;
    const uint32_t orilla = 1u << ORILLA;
    struct TTropaCaso {
        bool aliada;
        int32_t potencia;
        uint32_t mascara;
        bool trabada;
    };
    struct TCaso {
        const char* nombre;
        std::vector<TTropaCaso> tropas;
        float bosque, orilla, ambos, libre;
    };
    // Each share is a part of the power of enemies that are not locked: 300 of 300 + 100 gives
    // 0.75. A troop blocked by both grounds counts under `ambos` alone, not in the forest or shore
    // share as well. When no such power exists all four shares are 0, so nothing is divided by
    // zero.
    const TCaso casos[] = {
        {"forest-blocked 300 and free 100",
         {{false, 300, bosque, false}, {false, 100, 0, false}},
         0.75f, 0.0f, 0.0f, 0.25f},
        {"shore and both",
         {{false, 100, orilla, false},
          {false, 300, bosque | orilla, false}},
         0.0f, 0.25f, 0.75f, 0.0f},
        {"locked enemies and allies do not count",
         {{false, 200, 0, false},
          {false, 200, bosque, true},
          {true, 400, orilla, false}},
         0.0f, 0.0f, 0.0f, 1.0f},
        {"only allies", {{true, 400, bosque, false}}, 0.0f, 0.0f, 0.0f, 0.0f},
        {"only locked enemies", {{false, 400, bosque, true}}, 0.0f, 0.0f, 0.0f,
         0.0f},
        {"no entries", {}, 0.0f, 0.0f, 0.0f, 0.0f},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // Starting the area again empties its entries. Troops of earlier cases are still in the
        // world but take no part, since only those added here are counted.
        IniciarArea();
        for (const TTropaCaso& t : caso.tropas) {
            CTropa* tropa = Vista(t.aliada ? etruria : galia, 10.0f, 10.0f);
            ASSERT_NE(tropa, nullptr);
            PonerPotencia(tropa, t.potencia);
            // Mask and lock are set before the troop is added and the area refreshed, so the
            // shares are worked out from the values of the case.
            tropa->DarMovimiento()->PonerMascaraTerrenos(t.mascara);
            if (t.trabada) {
                Trabar(tropa);
            }
            area.AnyadirTropa(tropa);
        }
        area.Refrescar();
        EXPECT_FLOAT_EQ(area.DarCuotaBosque(), caso.bosque);
        EXPECT_FLOAT_EQ(area.DarCuotaOrilla(), caso.orilla);
        EXPECT_FLOAT_EQ(area.DarCuotaAmbos(), caso.ambos);
        EXPECT_FLOAT_EQ(area.DarCuotaLibre(), caso.libre);
    }
}

TEST_F(AreaCeldasTest, RadiusQueryAndAlliedDestinations) {
    IniciarArea();
    CTropa* cerca = NuevaTropa(etruria, 10.0f, 10.0f);
    CTropa* lejos = Vista(galia, 13.0f, 10.0f);
    CTropa* borde = NuevaTropa(roma, 10.0f, 12.0f);
    ASSERT_TRUE(cerca && lejos && borde);
    for (CTropa* tropa : {cerca, lejos, borde}) {
        area.AnyadirTropa(tropa);
    }
    CLista<int32_t> indices;
    // The 7 put in beforehand must vanish, as the query replaces the list's contents. What it
    // returns are entry indices, not troop ids.
    indices.Anyadir(7);
    area.EntradasEnRadio(CrearVector2D(10.0f, 10.0f), 2.0f, &indices);
    ASSERT_NE(indices.DarCabeza(), nullptr);
    EXPECT_EQ(indices.DarCabeza()->elemento, 0);
    EXPECT_EQ(indices.DarCabeza()->siguiente, nullptr) << "distance 2 is not below the radius";

    // Destinations follow the order of the entries and skip the enemy at index 1. Both allies
    // stand at x 10, so z tells them apart: 10 for the first and 12 for the second.
    const CLista<TDestinoAliado>& destinos = area.DarDestinosAliados();
    ASSERT_NE(destinos.DarCabeza(), nullptr);
    EXPECT_EQ(destinos.DarCabeza()->elemento.z, 10.0f);
    ASSERT_NE(destinos.DarCabeza()->siguiente, nullptr);
    EXPECT_EQ(destinos.DarCabeza()->siguiente->elemento.z, 12.0f);
    EXPECT_EQ(destinos.DarCabeza()->siguiente->elemento.id, -1);
    EXPECT_EQ(destinos.DarCola(), destinos.DarCabeza()->siguiente) << "only allied entries";
}

TEST_F(AreaCeldasTest, SaveLoadSaveGivesTheSameBytesWithEverySubObject) {
    ASSERT_EQ(area.Init(&cerebro, {2, 3}, {21, 18},
                        CAreaCeldas::COBERTURA_1 | CAreaCeldas::COBERTURA_2),
              0);
    // The buckets are rebuilt before the empty save, whose size is the baseline for the bytes
    // added later.
    area.DarCubetas()->Reconstruir();
    const long vacia = Guardar(&area);
    ASSERT_GT(vacia, 0);

    CTropa* enemiga = Vista(galia, 8.5f, 9.5f);
    ASSERT_NE(enemiga, nullptr);
    PonerPotencia(enemiga, 300);
    area.AnyadirTropa(enemiga);
    area.AnyadirTropa(NuevaTropa(etruria, 12.0f, 14.0f));
    area.Refrescar();
    // The answer is not used. The call has the list of allied destinations filled before the
    // record is written.
    area.DarDestinosAliados();
    area.DarCubetas()->AnyadirMarca(5, 5, 77, 3, 1);
    const long llena = Guardar(&area);
    ASSERT_GT(llena, 0);
    const std::vector<char> primera = LeerBytes(ruta);
    // Two entries, one allied destination (12 bytes) and a mark (9 bytes) more.
    EXPECT_EQ(llena - vacia, 2 * 44 + 12 + 9);
    // The first entry's class record starts at byte 48 (after the rectangle, the count, the id,
    // power, extension and cell): two masks, the large flag and three zero bytes.
    EXPECT_EQ(primera[57], 0);
    EXPECT_EQ(primera[58], 0);
    EXPECT_EQ(primera[59], 0);

    // No Init is called: loading alone sets up the rectangle, the entries and the helper objects.
    // The contact groups must point to this new area and not to the one that was saved.
    CAreaCeldas leida;
    ASSERT_EQ(Cargar(&leida), 0);
    EXPECT_TRUE(leida.EstaInicializado());
    ASSERT_EQ(leida.DarNumEntradas(), 2);
    EXPECT_EQ(leida.DarEntrada(0).potencia, 300.0f);
    EXPECT_EQ(leida.DarGruposContacto()->DarArea(), &leida);
    EXPECT_NE(leida.DarCobertura(0), nullptr);
    // This save overwrites the file, so the comparison uses the first bytes kept in memory.
    ASSERT_EQ(Guardar(&leida), llena);
    EXPECT_EQ(LeerBytes(ruta), primera);
}

TEST_F(AreaCeldasTest, ADamagedSaveFailsAndLeavesTheAreaNotInitialised) {
    IniciarArea({0, 0}, {9, 9});
    area.AnyadirTropa(Vista(galia, 4.0f, 4.0f));
    ASSERT_GT(Guardar(&area), 0);
    const std::vector<char> buenos = LeerBytes(ruta);

    // Returns a copy of the good record with one 32-bit value replaced, lowest byte first. The
    // cast to unsigned makes the shifts of -1 give four bytes of 0xFF.
    const auto con32 = [&](size_t posicion, int32_t valor) {
        std::vector<char> bytes = buenos;
        for (int i = 0; i < 4; ++i) {
            bytes[posicion + i] = static_cast<char>((static_cast<uint32_t>(valor) >> (8 * i)) & 0xFF);
        }
        return bytes;
    };
    struct TCaso {
        const char* nombre;
        std::vector<char> bytes;
    };
    // The width is at byte 0, the far corner's x at 16 and the entry count at 24. The saved area
    // is 10 wide, so 11 contradicts its corners, and 30 is one past the last column. The single
    // entry takes bytes 28 to 71, so a cut at 50 falls inside it.
    const TCaso casos[] = {
        {"an entry count past the end", con32(24, 1000000)},
        {"a negative entry count", con32(24, -1)},
        {"a width that does not match the corners", con32(0, 11)},
        {"a corner off the map", con32(16, 30)},
        {"cut inside the entries", std::vector<char>(buenos.begin(), buenos.begin() + 50)},
        {"cut before the allied destinations", std::vector<char>(buenos.begin(), buenos.end() - 2)},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        EscribirBytes(ruta, caso.bytes);
        CAreaCeldas leida;
        EXPECT_NE(Cargar(&leida), 0);
        // A failed load leaves nothing half read: no helper objects, and no entries even where the
        // record breaks off after them.
        EXPECT_FALSE(leida.EstaInicializado());
        EXPECT_EQ(leida.DarInfluencia(), nullptr);
        EXPECT_EQ(leida.DarNumEntradas(), 0);
    }
}
