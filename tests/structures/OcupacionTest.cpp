// The carrier's troops: boarding capacity, marking, the one-at-a-time exit, the tortoise kept on
// the ground, evacuation against the carrier's target, the carrier's destruction and the save.
#include "structures/Ocupacion.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "defs/DefFormacion.h"
#include "structures/OcupacionTorreAsalto.h"
#include "tests/base/ArchivoPrueba.h"
#include "tests/structures/EstructurasPrueba.h"
#include "tests/world/DefinicionesTropaPrueba.h"
#include "tests/world/GuardadoMundoPrueba.h"
#include "troops/CerebroTropa.h"
#include "troops/ControlTropa.h"
#include "troops/OrdenTropa.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/ContextoSerializacion.h"

namespace {

using prueba::EstructurasPrueba;

// Exercises the record a carrier structure keeps of the troops inside it: who may board, who is
// marked, how they leave, what happens when the carrier falls and whether a save loads back the
// same. The fixture binds one occupancy to one structure and puts troops in through MeterTropa.
// SacarTropas and SacarMarcadas only place a request; the exit itself happens in later calls to
// Actualizar, which Descargar repeats up to kMaxTicks times. A small subclass supplies the exit
// point and can hold leaving soldiers back. Troops are followed by handle, since their entries in
// the carried list go away as they leave.
constexpr int kMaxTicks = 50;
// Compared with a troop's load category: LIGERA is 1 and PESADA is 2, so both may board, while
// ENORME is 3 and may not.
constexpr int32_t kCapacidad = 2;

// A plain occupancy whose troops step out at a fixed point beside the carrier, so that the
// shared exit can run without a carrier kind's own exit point.
class COcupacionConSalida : public COcupacion {
public:
    // This succeeds even when salida lies off the map, so refusing such a point is left to the
    // shared exit code.
    bool CalcularPuntoSalida(TVector3* punto) override {
        *punto = salida;
        return true;
    }
    // While held, a leaving troop's soldiers never get out.
    void PasoSalidaUnidad(CUnidad* /*unidad*/, bool* todas) override {
        // The flag is only ever cleared here. When nothing is held it keeps the caller's value,
        // and the troop can count as fully out.
        if (retenerSalida) *todas = false;
    }
    // Places hold soldier handles, not troop handles. The index is not checked here; the fixture's
    // carrier has places 0 to 2.
    void PonerPlaza(int32_t i, int32_t idUnidad) { plazas[i] = idUnidad; }
    TVector3 salida = CrearVector3(20.0f, 0.0f, 20.0f);
    bool retenerSalida = false;
};

// A structure carrier of capacity 2 with three places at (16, 16), and troops of load
// categories 1 to 3.
class OcupacionTest : public EstructurasPrueba {
protected:
    void SetUp() override {
        EstructurasPrueba::SetUp();
        TDefEstructura* torre = Definicion("TORRE", 100);
        // The definition is completed before the structure and the occupancy are made from it. The
        // three positions inserted below become the three places the tests count.
        torre->capacidadCarga = kCapacidad;
        for (int i = 0; i < 3; i++) {
            ASSERT_EQ(torre->posiciones.Insertar(TParFloat{static_cast<float>(i), 0.0f}, -1), 0);
        }
        for (const char* tipo : {"LIGERA", "PESADA", "ENORME", "ligera_b"}) {
            TDefUnidad* unidad = CDefinicionesTropaPrueba::Unidad(tipo, "INFANTERIA", -1, "CUADRO");
            // The category follows from the first letter of the name: E gives 3, P gives 2 and the
            // rest, "ligera_b" included, give 1.
            unidad->categoriaCarga = tipo[0] == 'E' ? 3 : tipo[0] == 'P' ? 2 : 1;
        }
        roma = mundo.DarCivilizaciones()[0];
        galia = mundo.DarCivilizaciones()[1];
        estructura = Crear("TORRE", 16.0f, 16.0f);
        ASSERT_EQ(ocupacion.InitEstructura(estructura), 0);
    }
    void TearDown() override {
        std::remove(ruta.c_str());
        // The occupancy lets go of its troops and its structure before the base teardown, while
        // the world they belong to is still in place.
        ocupacion.End();
        EstructurasPrueba::TearDown();
    }

    // A null civilization means roma. The function returns a value, so a failed creation can only
    // be recorded here and the null pointer is passed on.
    CTropa* Tropa(const char* tipo = "LIGERA", CCivilizacion* civilizacion = nullptr) {
        CTropa* tropa =
            mundo.CrearTropa(civilizacion ? civilizacion : roma, 0.0f,
                             CrearVector3(10.0f, 0.0f, 10.0f), 4, tipo, "CUADRO", false);
        EXPECT_NE(tropa, nullptr);
        return tropa;
    }
    // The troop boarded as the boarding action puts it in.
    CTropa* Embarcada(const char* tipo = "LIGERA", bool tortuga = false) {
        CTropa* tropa = Tropa(tipo);
        // The flag is cleared by hand before boarding, so finding it set after an exit proves that
        // the exit set it.
        tropa->PonerFlags(tropa->DarFlags() & ~kTropaFueraContenedor);
        ocupacion.MeterTropa(tropa, tortuga);
        return tropa;
    }
    // The handles are copied in list order, so comparing the result checks the order of the marks
    // as well as which troops are marked.
    std::vector<int32_t> Marcadas() const {
        std::vector<int32_t> ids;
        for (auto* nodo = ocupacion.DarMarcadas().DarCabeza(); nodo; nodo = nodo->siguiente) {
            ids.push_back(nodo->elemento);
        }
        return ids;
    }
    // Ticks until nothing is carried or the limit; the troops in the order they came out.
    std::vector<int32_t> Descargar(int ticks = kMaxTicks) {
        // The carried handles are noted before the first tick, because afterwards the list no
        // longer shows who was inside.
        std::vector<int32_t> salidas;
        std::vector<int32_t> dentro;
        for (auto* n = ocupacion.DarOcupantes().DarCabeza(); n; n = n->siguiente) {
            dentro.push_back(n->elemento->idTropa);
        }
        // The limit keeps a blocked exit from looping forever. The result is then too short, and
        // the caller's comparison fails.
        for (int t = 0; t < ticks && ocupacion.DarNumeroTropas() > 0; t++) {
            ocupacion.Actualizar();
            for (int32_t id : dentro) {
                // A troop counts as out once it is no longer found among the occupants, and it is
                // noted a single time. If two left in the same tick, they would be listed in
                // boarding order.
                if (!ocupacion.BuscarOcupante(id) &&
                    std::find(salidas.begin(), salidas.end(), id) == salidas.end()) {
                    salidas.push_back(id);
                }
            }
        }
        return salidas;
    }
    // Saving and loading share one path, so a load reads what the last save wrote. The context
    // supplies the world and the owning structure, and says that the owner is not a troop. Zero
    // means success.
    int Pasar(COcupacion* objeto, bool escribir) {
        CContextoSerializacion contexto;
        contexto.PonerMundo(&mundo);
        contexto.PonerDuenyoEsTropa(0);
        contexto.PonerEstructura(estructura);
        return prueba::PasarObjeto(ruta, escribir, objeto, &contexto);
    }

    CDefinicionesTropaPrueba definiciones;
    CCivilizacion* roma = nullptr;
    CCivilizacion* galia = nullptr;
    CEstructura* estructura = nullptr;  // owned by the map
    COcupacionConSalida ocupacion;
    std::string ruta = prueba::RutaTemporal("ocupacion", "ocupacion.gam");
};

TEST_F(OcupacionTest, BoardingNeedsAnOwnerAnOpenCarrierAndALoadCategoryWithinCapacity) {
    struct Caso {
        const char* tipo;
        uint32_t flags;
        bool puede;
    };
    // The last two rows use categories that fit the capacity, so the flag alone accounts for their
    // refusal.
    const Caso casos[] = {
        {"LIGERA", 0, true},
        {"PESADA", 0, true},
        {"ENORME", 0, false},
        {"LIGERA", kOcupacionDebeSalir, false},
        {"PESADA", kOcupacionDebeSalir, false},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.tipo);
        ocupacion.PonerFlags(caso.flags);
        EXPECT_EQ(ocupacion.PuedeEntrar(Tropa(caso.tipo)), caso.puede);
    }
    // This occupancy was never given a structure. The troop is a LIGERA, which would otherwise be
    // let in.
    COcupacionConSalida sinDuenyo;
    EXPECT_FALSE(sinDuenyo.PuedeEntrar(Tropa()));
}

TEST_F(OcupacionTest, APutInTroopIsBoundToTheCarrierAndReleasedUnboundAndOutside) {
    CTropa* tropa = Embarcada();
    EXPECT_TRUE(ocupacion.ContieneTropa(tropa));
    EXPECT_EQ(tropa->DarIdEstructuraObjetivo(), estructura->DarHandle());
    EXPECT_EQ(tropa->DarIdTropaObjetivo(), -1);
    EXPECT_EQ(ocupacion.DarNumPlazas(), 3);
    EXPECT_TRUE(ocupacion.HayPlazaLibre());

    // It starts as true so that the false below shows that SacarTropa writes the value: this troop
    // boarded without its tortoise.
    bool tortuga = true;
    ocupacion.SacarTropa(tropa->DarHandle(), &tortuga);
    EXPECT_FALSE(tortuga);
    EXPECT_FALSE(ocupacion.ContieneTropa(tropa));
    EXPECT_EQ(tropa->DarIdEstructuraObjetivo(), -1);
    EXPECT_NE(tropa->DarFlags() & kTropaFueraContenedor, 0u);
}

TEST_F(OcupacionTest, TakingOutAnIdThatIsNotCarriedChangesNothing) {
    CTropa* dentro = Embarcada();
    CTropa* fuera = Tropa();
    // A mark and an exit request are set up first, so there is state that a mistaken removal could
    // disturb. No tick is run, so the marked troop stays aboard.
    ocupacion.SeleccionarMarcada(dentro->DarHandle(), false);
    ocupacion.SacarMarcadas(true);
    const uint32_t flags = ocupacion.DarFlags();
    // The ids are a live troop outside the carrier, the value for no troop, and an arbitrary
    // number.
    for (int32_t id : {fuera->DarHandle(), -1, 12345}) {
        bool tortuga = false;
        ocupacion.SacarTropa(id, &tortuga);
    }
    EXPECT_EQ(ocupacion.DarNumeroTropas(), 1);
    EXPECT_EQ(Marcadas(), std::vector<int32_t>{dentro->DarHandle()});
    EXPECT_EQ(ocupacion.DarFlags(), flags);
}

TEST_F(OcupacionTest, TakeOutUnloadsEveryoneWithNothingMarkedElseTheMarkedOrTheFirstOfThem) {
    struct Caso {
        const char* nombre;
        std::vector<int> marcar;  // indices of the carried troops
        bool todas;
        std::vector<int> salen;
    };
    // The marks are made in the order 2, 0, yet the troops leave as 0, 2, so boarding order
    // decides. With todas false a single marked troop leaves, and it is 0, the first aboard, not
    // 2, the first marked. With no marks, todas makes no difference.
    const Caso casos[] = {
        {"nothing marked", {}, true, {0, 1, 2}},
        {"nothing marked, all false", {}, false, {0, 1, 2}},
        {"two marked", {2, 0}, true, {0, 2}},
        {"two marked, all false", {2, 0}, false, {0}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // Each case needs an empty carrier. The last one, for example, ends with two of its three
        // troops still aboard.
        ocupacion.End();
        ASSERT_EQ(ocupacion.InitEstructura(estructura), 0);
        std::vector<int32_t> ids;
        for (int i = 0; i < 3; i++) ids.push_back(Embarcada()->DarHandle());
        for (int i : caso.marcar) ocupacion.SeleccionarMarcada(ids[i], true);
        ocupacion.SacarTropas(caso.todas);
        if (caso.marcar.empty()) {
            EXPECT_NE(ocupacion.DarFlags() & kOcupacionSalirTodas, 0u);
        }
        std::vector<int32_t> esperadas;
        for (int i : caso.salen) esperadas.push_back(ids[i]);
        // In the last case Descargar runs through all its ticks because two troops remain, which
        // also shows that no further troop follows the first.
        EXPECT_EQ(Descargar(), esperadas);
        EXPECT_EQ(ocupacion.DarFlags() & kOcupacionSalidaPendiente, 0u);
    }
}

TEST_F(OcupacionTest, AnExitPointOutsideTheMapKeepsTheTroopAboardAndTheRequestPending) {
    CTropa* tropa = Embarcada();
    ocupacion.salida = CrearVector3(-1.0f, 0.0f, 5.0f);
    ocupacion.SacarTropas(true);
    ocupacion.Actualizar();
    EXPECT_TRUE(ocupacion.ContieneTropa(tropa));
    EXPECT_EQ(ocupacion.DarIdSaliendo(), -1);
    EXPECT_NE(ocupacion.DarFlags() & kOcupacionSalidaPendiente, 0u);
    // No new request is made after the point is moved back onto the map. The troop leaves on the
    // one that stayed pending.
    ocupacion.salida = CrearVector3(20.0f, 0.0f, 20.0f);
    EXPECT_EQ(Descargar(), std::vector<int32_t>{tropa->DarHandle()});
}

TEST_F(OcupacionTest, ASimpleSelectionMarksOneTroopUnmarksItOnASecondClickAndTogglesWithAdd) {
    const int32_t a = Embarcada()->DarHandle();
    const int32_t b = Embarcada()->DarHandle();
    struct Paso {
        int32_t id;
        bool anyadir;
        std::vector<int32_t> marcadas;
    };
    // Each step starts from the marks the previous one left. After {b}, adding a gives {b, a}, and
    // adding b again takes it out and leaves {a}. A simple click on a, now the only mark, clears
    // it, and simple clicks on b and then a replace one mark with the other.
    const Paso pasos[] = {
        {a, false, {a}}, {a, false, {}},   {b, false, {b}}, {a, true, {b, a}},
        {b, true, {a}},  {a, false, {}},   {b, false, {b}}, {a, false, {a}},
    };
    for (const Paso& paso : pasos) {
        ocupacion.SeleccionarMarcada(paso.id, paso.anyadir);
        EXPECT_EQ(Marcadas(), paso.marcadas) << paso.id << (paso.anyadir ? " add" : "");
    }
}

TEST_F(OcupacionTest, AGroupSelectionMarksEveryCarriedTroopOfTheTypeNameInAnyCase) {
    // "ligera_b" is a type of its own: its name differs from "LIGERA" beyond letter case.
    const int32_t a = Embarcada("LIGERA")->DarHandle();
    const int32_t b = Embarcada("PESADA")->DarHandle();
    const int32_t c = Embarcada("LIGERA")->DarHandle();
    (void)Embarcada("ligera_b");
    ocupacion.SeleccionarMarcada(b, false);
    // With add, the group goes behind the existing mark of b, and in boarding order: a comes
    // before c although c was the one clicked.
    ocupacion.SeleccionarGrupoMarcado(c, true);
    EXPECT_EQ(Marcadas(), (std::vector<int32_t>{b, a, c}));
    // Without add, the old marks are dropped first, so b disappears and just the two LIGERA troops
    // remain.
    ocupacion.SeleccionarGrupoMarcado(a, false);
    EXPECT_EQ(Marcadas(), (std::vector<int32_t>{a, c}));
}

TEST_F(OcupacionTest, AWalkOverTheCarriedTroopsGoesInBoardingOrderAndCountsOnTheList) {
    const int32_t a = Embarcada("LIGERA")->DarHandle();
    const int32_t b = Embarcada("PESADA")->DarHandle();
    std::vector<int32_t> vistas;
    {
        // The iterator lives in its own block because its destruction is what ends the walk: the
        // list counts one walk inside the block and none after it.
        CIteradorLista<TTropaOcupante*> iterador;
        ocupacion.IniciarIteracion(&iterador);
        EXPECT_EQ(ocupacion.DarOcupantes().DarRecorridos(), 1);
        for (; !iterador.Terminado(); iterador.Siguiente()) {
            vistas.push_back(iterador.DarElemento()->idTropa);
        }
    }
    EXPECT_EQ(ocupacion.DarOcupantes().DarRecorridos(), 0);
    EXPECT_EQ(vistas, (std::vector<int32_t>{a, b}));
}

TEST_F(OcupacionTest, ATortoiseTroopRegainsItsTortoiseSteppingOutOnTheGroundOnly) {
    CDefFormacion* tortuga = BuscarDefFormacion("SUELTA");
    ASSERT_NE(tortuga, nullptr);
    tortuga->flags |= FLAG_TORTUGA;
    // A troop is made just to reach the definition its type shares. The accessor gives it as
    // const, so the cast is needed to add the formation, which then holds for the LIGERA troops
    // boarded below.
    TDefUnidad* tipo = const_cast<TDefUnidad*>(Tropa()->DarDefUnidad());
    ASSERT_NE(tipo->formaciones.Anyadir(tortuga), nullptr);
    for (float altura : {0.0f, 2.0f}) {
        SCOPED_TRACE(altura);
        CTropa* tropa = Embarcada("LIGERA", true);
        ocupacion.salida = CrearVector3(20.0f, altura, 20.0f);
        ocupacion.SacarTropas(true);
        // The troop stands at the exit point's height as it would on a wall.
        tropa->PonerPosicion3D(CrearVector3(20.0f, altura, 20.0f));
        ASSERT_EQ(Descargar().size(), 1u);
        // One comparison covers both rounds: at height 0 the formation has to be the tortoise, and
        // at height 2 it must not be.
        EXPECT_EQ(tropa->DarFormacion() == tortuga, altura == 0.0f);
    }
}

TEST_F(OcupacionTest, DestroyingTheCarrierKillsEveryoneInsideAndUnbindsEveryTroop) {
    CTropa* quieta = Embarcada();
    CTropa* embarcando = Embarcada();
    ocupacion.PonerIdEmbarcando(embarcando->DarHandle());
    // Of the boarding troop, the first soldier is not inside yet.
    CUnidad* fuera = embarcando->DarUnidades().DarCabeza()->elemento;
    // The flag marks this soldier as still outside, so he is the one who has to survive the
    // carrier's destruction.
    fuera->PonerFlags(fuera->DarFlags() | kUnidadSinEntrar);
    ocupacion.MatarOcupantes();
    EXPECT_EQ(ocupacion.DarNumeroTropas(), 0);
    for (CTropa* tropa : {quieta, embarcando}) {
        EXPECT_EQ(tropa->DarIdEstructuraObjetivo(), -1);
        EXPECT_NE(tropa->DarFlags() & kTropaFueraContenedor, 0u);
        for (auto* nodo = tropa->DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
            // Both sides are conditions, so this asks that the soldier outside is alive and that
            // all the others are dead.
            EXPECT_EQ(nodo->elemento->DarVida() > 0, nodo->elemento == fuera);
            // The survivor is checked too: he must not keep the handle of a carrier that is gone.
            EXPECT_EQ(nodo->elemento->DarIdEstructuraObjetivo(), -1);
        }
    }
}

TEST_F(OcupacionTest, AnAttackNoticeReachesTheBrainOfEachTroopOnAPlaceOncePerPlace) {
    CTropa* arriba = Embarcada();
    CTropa* dentro = Embarcada();
    ASSERT_NE(arriba->DarCerebro(), nullptr);
    ASSERT_NE(dentro->DarCerebro(), nullptr);
    auto* soldado = arriba->DarUnidades().DarCabeza();
    // Two soldiers of the same troop take places 0 and 2, with place 1 left empty between them.
    // The brain is told once for each of them, hence the count of 2 below.
    ocupacion.PonerPlaza(0, soldado->elemento->DarHandle());
    ocupacion.PonerPlaza(2, soldado->siguiente->elemento->DarHandle());
    ocupacion.PropagarAtaque(5);
    EXPECT_EQ(arriba->DarCerebro()->DarAvisosAtaque(), 2);
    EXPECT_EQ(arriba->DarCerebro()->DarUltimoAvisoAtaque(), 5);
    EXPECT_EQ(dentro->DarCerebro()->DarAvisosAtaque(), 0) << "hidden inside, on no place";

    // A place whose id names no soldier tells nobody.
    ocupacion.PonerPlaza(0, -1);
    ocupacion.PonerPlaza(2, -1);
    // This is a troop's handle where a soldier's is expected, so it has to match no one. The
    // counts stay at 2 and 0.
    ocupacion.PonerPlaza(1, dentro->DarHandle());
    ocupacion.PropagarAtaque(6);
    EXPECT_EQ(arriba->DarCerebro()->DarAvisosAtaque(), 2);
    EXPECT_EQ(dentro->DarCerebro()->DarAvisosAtaque(), 0);
}

TEST_F(OcupacionTest, SaveLoadSaveKeepsMarksIdsAndPlacesByteForByte) {
    const int32_t a = Embarcada("LIGERA", true)->DarHandle();
    const int32_t b = Embarcada("PESADA")->DarHandle();
    ocupacion.SeleccionarMarcada(b, false);
    ocupacion.SeleccionarMarcada(a, true);
    ocupacion.PonerIdEmbarcando(b);
    ocupacion.SacarMarcadas(true);
    // Holding the soldiers back keeps the exit unfinished, so the save also covers a troop caught
    // halfway out. It is a, the first aboard, although b was marked first.
    ocupacion.retenerSalida = true;
    ocupacion.Actualizar();  // a starts leaving
    ASSERT_EQ(ocupacion.DarIdSaliendo(), a);
    ASSERT_EQ(Pasar(&ocupacion, true), 0);
    const prueba::TBytesArchivo primera = prueba::Leer(ruta);

    // The load goes into the plain class from the factory and not the test's subclass, so the
    // saved bytes cannot depend on the subclass.
    std::unique_ptr<COcupacion> cargada(CrearOcupacion(OCUPACION_SIMPLE));
    ASSERT_NE(cargada, nullptr);
    ASSERT_EQ(Pasar(cargada.get(), false), 0);
    EXPECT_TRUE(cargada->EstaInicializada());
    EXPECT_EQ(cargada->DarDuenyaEstructura(), estructura);
    EXPECT_EQ(cargada->DarNumeroTropas(), 2);
    EXPECT_EQ(cargada->DarIdEmbarcando(), b);
    EXPECT_EQ(cargada->DarIdSaliendo(), ocupacion.DarIdSaliendo());
    EXPECT_EQ(cargada->DarNumPlazas(), 3);
    ASSERT_NE(cargada->BuscarOcupante(a), nullptr);
    EXPECT_TRUE(cargada->BuscarOcupante(a)->tortuga);
    EXPECT_EQ(cargada->DarMarcadas().DarNumElementos(), 2);
    // This save overwrites the first one, which is why the first bytes were read into memory
    // beforehand.
    ASSERT_EQ(Pasar(cargada.get(), true), 0);
    EXPECT_EQ(prueba::Leer(ruta), primera);
}

TEST_F(OcupacionTest, ALoadWhosePlaceCountsDisagreeOrOverrunTheFileIsRefused) {
    (void)Embarcada();
    ASSERT_EQ(Pasar(&ocupacion, true), 0);
    const prueba::TBytesArchivo bytes = prueba::Leer(ruta);
    // The head: the place count twice (a written block step takes no bytes), then the places;
    // after them the carried count.
    struct Caso {
        const char* nombre;
        size_t desplazamiento;
        uint32_t valor;
    };
    // The offsets follow from the layout: two counts of 4 bytes, then three places of 4 bytes, so
    // the carried count stands at 8 + 12 = 20. The first two rows change one of the two place
    // counts, which makes them disagree.
    const Caso casos[] = {
        {"first count 4", 0, 4},
        {"second count 2", 4, 2},
        {"both counts past the end", 0, 0x10000000},
        {"carried count past the end", 8 + 3 * 4, 0x1000000},
        {"negative carried count", 8 + 3 * 4, 0xFFFFFFFF},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        prueba::TBytesArchivo danyados = bytes;
        for (int i = 0; i < 4; i++) {
            // The value is written lowest byte first: 0x10000000 becomes 00 00 00 10.
            danyados[caso.desplazamiento + i] = static_cast<uint8_t>(caso.valor >> (8 * i));
        }
        // The second count gets the same bytes, so the two agree and the refusal has to come from
        // their size, not from a mismatch.
        if (caso.desplazamiento == 0 && caso.valor == 0x10000000) {
            for (int i = 0; i < 4; i++) danyados[4 + i] = danyados[i];
        }
        prueba::Escribir(ruta, danyados);
        // A new object is used for each damaged file, so nothing a refused load left behind
        // reaches the next case.
        std::unique_ptr<COcupacion> cargada(CrearOcupacion(OCUPACION_SIMPLE));
        EXPECT_NE(Pasar(cargada.get(), false), 0);
    }
}

TEST_F(OcupacionTest, TheFactoryMakesTheThreeClassesByCodeAndNothingElse) {
    struct Caso {
        int32_t codigo;
        bool hecha;
    };
    for (const Caso& caso : {Caso{0, true}, Caso{1, true}, Caso{2, true}, Caso{3, false},
                             Caso{-1, false}}) {
        // Codes 0, 1 and 2 give an object, which the pointer frees at the end of the round. The
        // codes just outside that range, 3 and -1, give null.
        std::unique_ptr<COcupacion> hecha(CrearOcupacion(caso.codigo));
        EXPECT_EQ(hecha != nullptr, caso.hecha) << caso.codigo;
        if (hecha && caso.codigo != OCUPACION_TORRE_DEFENSA) {
            EXPECT_EQ(hecha->DarTipo(), caso.codigo);
            EXPECT_FALSE(hecha->EstaInicializada());
        }
    }
}

}  // namespace
