// The front distribution on the groups' open 64 x 64 ground: one group's searches per step,
// the greedy choice that makes a point dearer as power goes to it, the merging of fronts, the
// approach kinds each movement class may use, and the saved form.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "ai/objectives/DistribuidorFrentes.h"
#include "movement/MovimientoTropa.h"
#include "tests/ai/BatallonPrueba.h"

namespace {

// Bound for Completar: a distributor that never answers true costs 50 calls and a wrong count, not
// a test that hangs.
constexpr int kPasosMaximos = 50;
// A set bit bars the troop from that ground, so a mask of 0 leaves both the shore and the closed
// forest open to it.
constexpr uint32_t kBitOrilla = 1u << ORILLA;
constexpr uint32_t kBitBosque = 1u << BOSQUE_CERRADO;

class DistribuidorFrentesTest : public BatallonPrueba {
protected:
    // An access whose middle cell is (x, z).
    static TTernaCasillas Acceso(int32_t x, int32_t z) {
        TTernaCasillas terna;
        terna.x3 = x;
        terna.y3 = z;
        terna.valor = 1;
        return terna;
    }
    // The struct carries pointers into listas, not copies, so it is cheap to build again for each
    // step and shows whatever the test last put in the lists.
    TAccesosFrentes Accesos() const {
        TAccesosFrentes accesos;
        for (int tipo = 0; tipo < kNumTiposAccesoFrente; tipo++) {
            accesos.accesos[tipo] = &listas[tipo];
        }
        return accesos;
    }
    // The same distributor is started again for each case of a looping test. A failed assertion
    // here leaves just this helper; the test body goes on.
    void Iniciar(std::initializer_list<const CTropa*> tropas) {
        std::vector<int32_t> handles;
        for (const CTropa* tropa : tropas) {
            handles.push_back(tropa->DarHandle());
        }
        ASSERT_EQ(distribuidor.Init(&mundo, handles), 0);
    }
    // Steps to completion; the number of calls.
    int Completar() {
        // The completing call is counted too: with two groups the answer is 1 opening call + 2
        // search calls + 1 distribution = 4.
        int llamadas = 0;
        while (llamadas < kPasosMaximos) {
            llamadas++;
            if (distribuidor.Paso(Accesos())) {
                break;
            }
        }
        return llamadas;
    }
    // The front holding the troop; null when none does.
    const TFrente* FrenteDe(const CTropa* tropa) const {
        // The pointer returned belongs to the distributor; don't keep it across another Init, step
        // or load.
        for (const auto& frente : distribuidor.DarFrentes()) {
            if (frente->tropas.Buscar(tropa->DarHandle())) {
                return frente.get();
            }
        }
        return nullptr;
    }
    static void BloquearTerrenos(CTropa* tropa, uint32_t bits) {
        CMovimientoTropa* movimiento = tropa->DarMovimiento();
        // Both bits are cleared before the wanted ones are set, so a mask of 0 really opens both
        // grounds and the troop's other terrain bits stay as they were.
        const uint32_t libres = movimiento->DarMascaraTerrenos() & ~(kBitOrilla | kBitBosque);
        movimiento->PonerMascaraTerrenos(libres | bits);
    }
    // Saving and loading run through the same Serializar; the archive's direction decides which.
    // The context gives it the world. The result is 0 on success.
    int Pasar(bool escribir, const std::string& ruta) {
        CContextoSerializacion contexto;
        contexto.PonerMundo(&mundo);
        return prueba::Pasar(ruta, escribir, [&](CArchivo* archivo) {
            return distribuidor.Serializar(archivo, &contexto);
        });
    }
    // Returns the record as raw bytes so that tests can compare two saves whole or damage one at a
    // known offset.
    prueba::TBytesArchivo Guardar() {
        const std::string ruta = prueba::RutaTemporal("distribuidor_frentes", "guardado");
        EXPECT_EQ(Pasar(true, ruta), 0);
        return prueba::Leer(ruta);
    }
    // Loads into the fixture's own distributor, replacing the state it had, so a test goes on from
    // what was read.
    int Cargar(const prueba::TBytesArchivo& bytes) {
        const std::string ruta = prueba::RutaTemporal("distribuidor_frentes", "leido");
        prueba::Escribir(ruta, bytes);
        return Pasar(false, ruta);
    }

    // Indexed by approach kind. Lists a test does not fill stay empty, which means no approach
    // points of that kind.
    std::vector<TTernaCasillas> listas[kNumTiposAccesoFrente];
    CDistribuidorFrentes distribuidor;
};

TEST(ClaseFrenteTest, TheBlockedGroundGivesTheClassAndItsKinds) {
    struct TCaso {
        uint32_t mascara;
        int32_t clase;
        // One answer per approach kind, at the kind's own index. With just the shore barred, for
        // example, the class admits kinds 0 and 1 and refuses 2 and 3.
        bool tipos[kNumTiposAccesoFrente];
    };
    const TCaso casos[] = {
        {kBitOrilla | kBitBosque, CLASE_FRENTE_NI_ORILLA_NI_BOSQUE, {true, false, false, false}},
        {kBitOrilla, CLASE_FRENTE_BOSQUE, {true, true, false, false}},
        {kBitBosque, CLASE_FRENTE_ORILLA, {true, false, true, false}},
        {0, CLASE_FRENTE_TODO, {true, true, true, true}},
    };
    for (const TCaso& caso : casos) {
        EXPECT_EQ(ClaseFrenteDeMascara(caso.mascara), caso.clase) << caso.mascara;
        for (int tipo = 0; tipo < kNumTiposAccesoFrente; tipo++) {
            EXPECT_EQ(ClaseFrenteAdmiteAcceso(caso.clase, tipo), caso.tipos[tipo])
                << caso.clase << " " << tipo;
        }
    }
}

TEST_F(DistribuidorFrentesTest, ThreeGroupsCompleteAtTheFifthCallOneGroupPerCall) {
    listas[ACCESO_FRENTE_CUALQUIERA] = {Acceso(32, 32)};
    Iniciar({Romana(10.0f, 10.0f), Romana(10.0f, 50.0f), Romana(50.0f, 10.0f)});
    // Counts the groups whose searches are done; its growth by one per call is what the test
    // follows.
    const auto hechos = [&] {
        int n = 0;
        for (const auto& grupo : distribuidor.DarGrupos()) {
            n += grupo->caminosHechos ? 1 : 0;
        }
        return n;
    };
    // The first call builds the groups and the approach points and searches nothing yet.
    EXPECT_FALSE(distribuidor.Paso(Accesos()));
    ASSERT_EQ(distribuidor.DarGrupos().size(), 3u);
    ASSERT_EQ(distribuidor.DarPuntos().size(), 1u);
    EXPECT_EQ(hechos(), 0);
    for (int llamada = 2; llamada <= 4; llamada++) {
        EXPECT_FALSE(distribuidor.Paso(Accesos())) << llamada;
        EXPECT_EQ(hechos(), llamada - 1) << "one group's searches per call";
    }
    // The third group's searches, in call 4, already move the step on, but the fronts are handed
    // out in the call after it.
    EXPECT_EQ(distribuidor.DarPaso(), PASO_FRENTES_REPARTIR);
    EXPECT_TRUE(distribuidor.Paso(Accesos()));
    EXPECT_EQ(distribuidor.DarPaso(), PASO_FRENTES_COMPLETO);
    // All three groups go to the one point, yet stay three fronts: their centres are at least 40
    // cells apart, too far to merge.
    ASSERT_EQ(distribuidor.DarFrentes().size(), 3u);
    for (const auto& frente : distribuidor.DarFrentes()) {
        EXPECT_EQ(frente->punto.x, 32.0f);
        EXPECT_EQ(frente->punto.z, 32.0f);
    }
    // A finished distributor goes on answering true when it is stepped again.
    EXPECT_TRUE(distribuidor.Paso(Accesos()));
}

TEST_F(DistribuidorFrentesTest, APointHalfTakenCostsTwiceItsTime) {
    // A (10, 20) is 10 from P1 and takes it; B (10, 40) is 22.4 from P1, so P1 now costs it
    // 44.7 and B takes P2 only when P2 is nearer than that.
    struct TCaso {
        int32_t p2x;
        bool bEnP2;
    };
    // P2 at x = 45 is 35 from B, less than 44.7, so B takes it; at x = 60 it is 50 away and B
    // shares P1. At its plain 22.4, P1 would win both times and the first case would fail.
    for (const TCaso caso : {TCaso{45, true}, TCaso{60, false}}) {
        listas[ACCESO_FRENTE_CUALQUIERA] = {Acceso(20, 20), Acceso(caso.p2x, 40)};
        CTropa* a = Romana(10.0f, 20.0f);
        CTropa* b = Romana(10.0f, 40.0f);
        Iniciar({a, b});
        EXPECT_EQ(Completar(), 4);
        ASSERT_NE(FrenteDe(a), nullptr);
        ASSERT_NE(FrenteDe(b), nullptr);
        EXPECT_EQ(FrenteDe(a)->punto.x, 20.0f);
        EXPECT_EQ(FrenteDe(b)->punto.x, caso.bEnP2 ? float(caso.p2x) : 20.0f) << caso.p2x;
        // The troops stay alive in the world, so they are moved off the starting cells before the
        // next case creates its own pair there.
        a->PonerPosicion(CrearVector3(60.0f, 0.0f, 60.0f), true, -1, false);
        b->PonerPosicion(CrearVector3(60.0f, 0.0f, 2.0f), true, -1, false);
    }
}

TEST_F(DistribuidorFrentesTest, FrontsToOnePointMergeOnlyFromNearbyCentres) {
    struct TCaso {
        float separacion;
        size_t frentes;
    };
    float x = 10.0f;
    // Centres 10 apart give one front of two troops; 20 apart give two fronts of one, although
    // both go to the same point.
    for (const TCaso caso : {TCaso{10.0f, 1u}, TCaso{20.0f, 2u}}) {
        listas[ACCESO_FRENTE_CUALQUIERA] = {Acceso(50, 30)};
        CTropa* a = Romana(x, 10.0f);
        CTropa* b = Romana(x, 10.0f + caso.separacion);
        Iniciar({a, b});
        Completar();
        ASSERT_EQ(distribuidor.DarFrentes().size(), caso.frentes) << caso.separacion;
        EXPECT_EQ(distribuidor.DarFrentes()[0]->tropas.DarNumElementos(),
                  caso.frentes == 1u ? 2 : 1);
        // The next pair starts in another column, clear of the troops left standing from this
        // case.
        x += 20.0f;
    }
}

TEST_F(DistribuidorFrentesTest, AFrontThatGrewTakesTheGroupsNearAnyOfItsOwn) {
    // No two ends of the chain are within merging reach, only neighbours are. In the line the
    // fronts come nearest first; in the bend the linking group comes last, so the far end joins
    // only on the pass after the link did.
    struct TCaso {
        const char* nombre;
        TVector2D a, b, c;
        int32_t px, pz;
    };
    // Line: neighbours are 12 apart, the ends 24. Bend: the link b is 12.8 from a and from c,
    // which are 16 apart. The distances to the point (16, 50) are 30.6 for a, 31.6 for c and 40.0
    // for b, so c is looked at before b has joined a, and one pass over the fronts would leave c
    // out.
    const TCaso casos[] = {
        {"line 12 apart", {10.0f, 10.0f}, {10.0f, 22.0f}, {10.0f, 34.0f}, 10, 50},
        {"bend", {10.0f, 20.0f}, {18.0f, 10.0f}, {26.0f, 20.0f}, 16, 50},
    };
    for (const TCaso& caso : casos) {
        listas[ACCESO_FRENTE_CUALQUIERA] = {Acceso(caso.px, caso.pz)};
        CTropa* a = Romana(caso.a.x, caso.a.z);
        CTropa* b = Romana(caso.b.x, caso.b.z);
        CTropa* c = Romana(caso.c.x, caso.c.z);
        Iniciar({a, b, c});
        Completar();
        ASSERT_EQ(distribuidor.DarFrentes().size(), 1u) << caso.nombre;
        EXPECT_EQ(distribuidor.DarFrentes()[0]->tropas.DarNumElementos(), 3) << caso.nombre;
        for (CTropa* tropa : {a, b, c}) {
            tropa->PonerPosicion(CrearVector3(60.0f, 0.0f, 60.0f), true, -1, false);
        }
    }
}

TEST_F(DistribuidorFrentesTest, EachClassUsesOnlyItsApproachKinds) {
    // From (10, 10) the both-kinds point is nearest, then the forest and shore ones; the
    // any-troop point is far.
    listas[ACCESO_FRENTE_CUALQUIERA] = {Acceso(50, 50)};
    listas[ACCESO_FRENTE_BOSQUE] = {Acceso(10, 16)};
    listas[ACCESO_FRENTE_ORILLA] = {Acceso(16, 10)};
    listas[ACCESO_FRENTE_BOSQUE_ORILLA] = {Acceso(13, 13)};
    struct TCaso {
        uint32_t bloqueados;
        TVector2D punto;
    };
    // Each troop takes the nearest point its class admits: barred from both grounds it walks 56.6
    // cells past three nearer points, and with nothing barred it takes the one at 4.2.
    const TCaso casos[] = {
        {kBitOrilla | kBitBosque, {50.0f, 50.0f}},
        {kBitOrilla, {10.0f, 16.0f}},
        {kBitBosque, {16.0f, 10.0f}},
        {0, {13.0f, 13.0f}},
    };
    for (const TCaso& caso : casos) {
        CTropa* tropa = Romana(10.0f, 10.0f);
        BloquearTerrenos(tropa, caso.bloqueados);
        Iniciar({tropa});
        Completar();
        const TFrente* frente = FrenteDe(tropa);
        ASSERT_NE(frente, nullptr) << caso.bloqueados;
        EXPECT_EQ(frente->punto.x, caso.punto.x) << caso.bloqueados;
        EXPECT_EQ(frente->punto.z, caso.punto.z) << caso.bloqueados;
        tropa->PonerPosicion(CrearVector3(60.0f, 0.0f, 60.0f), true, -1, false);
    }
}

TEST_F(DistribuidorFrentesTest, AGroupReachingNoUsablePointGetsNoFront) {
    // The forest list is the only one filled, so a troop barred from the forest has no point it
    // may use.
    listas[ACCESO_FRENTE_BOSQUE] = {Acceso(20, 20)};
    CTropa* llana = Romana(10.0f, 10.0f);
    BloquearTerrenos(llana, kBitOrilla | kBitBosque);
    CTropa* libre = Romana(40.0f, 40.0f);
    Iniciar({llana, libre});
    // The group without a usable point still takes its search call: 1 + 2 + 1.
    EXPECT_EQ(Completar(), 4);
    ASSERT_EQ(distribuidor.DarFrentes().size(), 1u);
    EXPECT_EQ(FrenteDe(llana), nullptr);
    EXPECT_NE(FrenteDe(libre), nullptr);
    // The groups are working data: they are gone once the distribution is complete, and the fronts
    // remain.
    EXPECT_TRUE(distribuidor.DarGrupos().empty());
}

TEST_F(DistribuidorFrentesTest, TheRecordComesBackAtEveryStep) {
    listas[ACCESO_FRENTE_CUALQUIERA] = {Acceso(32, 32), Acceso(20, 50)};
    Iniciar({Romana(10.0f, 10.0f), Romana(50.0f, 10.0f)});
    // Pass 0 saves before the first step, passes 1 to 3 between steps, and pass 4 after
    // completion. Each step runs on the state just loaded, so the cycle also shows that a loaded
    // distributor can go on.
    for (int llamada = 0; llamada <= 4; llamada++) {
        const prueba::TBytesArchivo bytes = Guardar();
        ASSERT_EQ(Cargar(bytes), 0) << llamada;
        EXPECT_TRUE(distribuidor.EstaActivo());
        // Saving what was loaded must give the same bytes, which covers each saved field without
        // naming it.
        EXPECT_EQ(Guardar(), bytes) << llamada;
        static_cast<void>(distribuidor.Paso(Accesos()));
    }
}

TEST_F(DistribuidorFrentesTest, ADamagedRecordLoadsNothing) {
    listas[ACCESO_FRENTE_CUALQUIERA] = {Acceso(32, 32)};
    Iniciar({Romana(10.0f, 10.0f)});
    // Two calls, the opening one and the single group's searches, leave a record with one group
    // and one candidate, so each field damaged below exists.
    static_cast<void>(distribuidor.Paso(Accesos()));
    static_cast<void>(distribuidor.Paso(Accesos()));
    ASSERT_EQ(distribuidor.DarGrupos().size(), 1u);
    ASSERT_EQ(distribuidor.DarGrupos()[0]->candidatos.size(), 1u);
    const prueba::TBytesArchivo bytes = Guardar();
    // Step, one troop, the group count; in the group 26 bytes of fields, its one troop, the
    // candidate count, then the candidate's kind and time before its point index.
    constexpr size_t kCuentaGrupos = 4 + 4 + 4;
    // 12 + 4 + 26 + 8 = 50, where the 8 are the group's troop count and its one troop.
    constexpr size_t kCuentaCandidatos = kCuentaGrupos + 4 + 26 + 8;
    // 50 + 4 + 8 = 62; the travel time is the four bytes before it, at 58. A change to the saved
    // form moves these offsets.
    constexpr size_t kIndicePunto = kCuentaCandidatos + 4 + 8;
    const float infinito = std::numeric_limits<float>::infinity();
    int32_t tiempoInfinito = 0;
    // The bits are copied, not converted, so that infinity can be written through the same int32_t
    // field as the other values.
    std::memcpy(&tiempoInfinito, &infinito, sizeof infinito);
    struct TCaso {
        const char* que;
        size_t posicion;
        int32_t valor;
    };
    // The record has one approach point, so 0 is its one valid index and both 7 and -1 must be
    // refused. A count of 1 << 20 cannot fit in so short a record.
    const TCaso casos[] = {
        {"a group count beyond the bytes left", kCuentaGrupos, 1 << 20},
        {"a candidate count beyond the bytes left", kCuentaCandidatos, 1 << 20},
        {"a candidate naming no approach point", kIndicePunto, 7},
        {"an endless travel time", kIndicePunto - 4, tiempoInfinito},
        {"a negative point index", kIndicePunto, -1},
        {"a step out of range", 0, 9},
    };
    for (const TCaso& caso : casos) {
        // Each case damages a new copy, so exactly one field is wrong at a time.
        prueba::TBytesArchivo danyado = bytes;
        std::memcpy(danyado.data() + caso.posicion, &caso.valor, sizeof caso.valor);
        EXPECT_EQ(Cargar(danyado), 1) << caso.que;
        // Before the first case the distributor is still running, so a refused load must also drop
        // the state it had, not just ignore the record.
        EXPECT_FALSE(distribuidor.EstaActivo()) << caso.que;
        EXPECT_TRUE(distribuidor.DarGrupos().empty()) << caso.que;
    }
    // The refused loads leave the distributor able to take a good record.
    ASSERT_EQ(Cargar(bytes), 0);
    EXPECT_EQ(Guardar(), bytes);
}

}  // namespace
