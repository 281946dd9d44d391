// The troop manager of a computer player: its book of who holds which troop, the searches among
// the troops their holders would give up, the notices of troops made out of others, the wiring
// with civilizations and its record.
#include "ai/strategies/GestorTropasIA.h"

#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "ai/strategies/PeticionTropa.h"
#include "base/Vector2D.h"
#include "defs/TiposTropa.h"
#include "tests/ai/EstrategiaPrueba.h"
#include "tests/ai/TropasIAPrueba.h"
#include "tests/base/ArchivoPrueba.h"
#include "tests/base/PasoArchivo.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "world/ListaZonas.h"

namespace {

// Each record of the book: its objective (null for free troops) and its handles in order.
using TLibro = std::vector<std::pair<const CObjetivo*, std::vector<int32_t>>>;

// Checks the troop manager mostly by copying its book into plain pairs and comparing the whole of
// it, so the order of records, the order of handles and any leftover record count as much as who
// holds what. Troops enter the book when their side gains them, AsignarTropa moves them to
// objectives, and the searches and notices work on that same book. Objectives keep their own troop
// lists beside it, which is why some tests fill both. The last tests save the manager, load it
// into a new one and damage the bytes.
TLibro Libro(const CGestorTropasIA& gestor) {
    TLibro libro;
    for (const auto& registro : gestor.DarAsignaciones()) {
        libro.emplace_back(registro->objetivo, registro->tropas);
    }
    return libro;
}

// Everything here is public because the lambdas of the case table receive the fixture by reference
// and are not its members.
class GestorTropasIATest : public EstrategiaPrueba {
public:
    // The cases of the book's table play on these.
    using EstrategiaPrueba::Estrategia;
    using MundoComportamientos::etruria;
    using MundoComportamientos::galia;
    using MundoComportamientos::roma;

    void SetUp() override {
        EstrategiaPrueba::SetUp();
        estrategia = Estrategia(roma);
        // The strategy's brain gets the test's own troop types, so the groups that later tests
        // fill are the ones the manager searches.
        estrategia->DarCerebro()->PonerDefTipoTropa(&tiposTropa);
        gestor = estrategia->DarGestorTropas();
        ASSERT_NE(gestor, nullptr);
    }

    // A troop of the side standing at (x, 5), n soldiers strong.
    int32_t Id(CCivilizacion* civilizacion, float x, int32_t n = 4,
               const char* tipo = "SOLDADO") {
        // A troop that could not be made gives -1, which the tests treat as no handle.
        CTropa* tropa = NuevaTropa(civilizacion, x, 5.0f, n, tipo);
        return tropa ? tropa->DarHandle() : -1;
    }
    int32_t Id(float x, int32_t n = 4, const char* tipo = "SOLDADO") {
        return Id(roma, x, n, tipo);
    }
    CTropa* Tropa(int32_t id) { return DarTropa(&mundo, id); }
    // An objective of the strategy that gives its troops up until a case has it fight.
    CObjetivoPrueba* Nuevo() {
        CObjetivoPrueba* objetivo = Objetivo(estrategia);
        // With no retention wait the objective gives a troop up at once. Setting combatiendo to
        // true later turns the same objective into one that refuses.
        objetivo->PonerEsperaRetencion(0);
        return objetivo;
    }
    TLibro LibroActual() const { return Libro(*gestor); }

    // The manager's record alone, with the strategy's brain in the context.
    prueba::TBytesArchivo GuardarGestor(CGestorTropasIA* cual) {
        const std::string ruta = prueba::RutaTemporal("gestor", "guardado");
        // Records name their objective by id, so the context needs the brain that owns the
        // objectives, on saving here and on loading below.
        contexto.PonerCerebroIA(estrategia->DarCerebro());
        EXPECT_EQ(prueba::Pasar(ruta, true, [&](CArchivo* a) { return cual->Serializar(a, &contexto); }),
                  0);
        return prueba::Leer(ruta);
    }
    int CargarGestor(CGestorTropasIA* cual, const prueba::TBytesArchivo& bytes) {
        const std::string ruta = prueba::RutaTemporal("gestor", "leido");
        prueba::Escribir(ruta, bytes);
        contexto.PonerCerebroIA(estrategia->DarCerebro());
        // The same Serializar reads or writes according to how the archive was opened. Its result
        // goes back unchecked, so that tests can expect a failure.
        return prueba::Pasar(ruta, false, [&](CArchivo* a) { return cual->Serializar(a, &contexto); });
    }

    CEstrategia* estrategia = nullptr;
    CGestorTropasIA* gestor = nullptr;
};

// --- the book ---

struct TCasoLibro {
    const char* caso;
    // Plays the case on the fixture and gives the book it must leave.
    TLibro (*jugar)(GestorTropasIATest& t);
};

class LibroTest : public GestorTropasIATest, public ::testing::WithParamInterface<TCasoLibro> {};

TEST_P(LibroTest, LeavesTheBookOfTheCase) {
    // The case plays first and returns the book it expects; only then is the real book read and
    // compared.
    const TLibro esperado = GetParam().jugar(*this);
    EXPECT_EQ(LibroActual(), esperado);
}

const TCasoLibro kCasosLibro[] = {
    {"a new troop of the side starts free",
     [](GestorTropasIATest& t) -> TLibro {
         const int32_t a = t.Id(5.0f);
         const int32_t b = t.Id(8.0f);
         // The manager became the troop's listener just by the troop joining Roma, with no call
         // from the test.
         EXPECT_EQ(t.Tropa(a)->DarReceptor(), t.gestor);
         return {{nullptr, {a, b}}};
     }},
    {"assigning a troop to its holder moves it to the end",
     [](GestorTropasIATest& t) -> TLibro {
         const int32_t a = t.Id(5.0f);
         const int32_t b = t.Id(8.0f);
         CObjetivoPrueba* objetivo = t.Nuevo();
         t.gestor->AsignarTropas({a, b}, objetivo);
         // The book goes from {a, b} to {b, a}: the troop is taken out and appended again even
         // though its holder stays the same.
         t.gestor->AsignarTropa(a, objetivo, false);
         return {{objetivo, {b, a}}};
     }},
    {"assigning the last free troop deletes the free record",
     [](GestorTropasIATest& t) -> TLibro {
         const int32_t a = t.Id(5.0f);
         const int32_t b = t.Id(8.0f);
         CObjetivoPrueba* objetivo = t.Nuevo();
         t.gestor->AsignarTropa(a, objetivo, false);
         // After the first move the free record still holds b and keeps its place before the new
         // record. Once b moves too, that record is gone rather than left empty.
         EXPECT_EQ(t.LibroActual(), (TLibro{{nullptr, {b}}, {objetivo, {a}}}));
         t.gestor->AsignarTropa(b, objetivo, false);
         return {{objetivo, {a, b}}};
     }},
    {"an ally's troop leaves the ally's manager",
     [](GestorTropasIATest& t) -> TLibro {
         CEstrategia* aliada = t.Estrategia(t.etruria);
         const int32_t suya = t.Id(t.etruria, 5.0f);
         EXPECT_TRUE(aliada->DarGestorTropas()->EstaAsignada(suya));
         CObjetivoPrueba* objetivo = t.Nuevo();
         t.gestor->AsignarTropa(suya, objetivo, false);
         // The troop still belongs to Etruria; only its manager changes, so its listener must now
         // be Roma's.
         EXPECT_FALSE(aliada->DarGestorTropas()->EstaAsignada(suya));
         EXPECT_EQ(t.Tropa(suya)->DarReceptor(), t.gestor);
         return {{objetivo, {suya}}};
     }},
    {"a refusing holder keeps its troop and the new record holds it too",
     [](GestorTropasIATest& t) -> TLibro {
         const int32_t a = t.Id(5.0f);
         CObjetivoPrueba* tenaz = t.Nuevo();
         CObjetivoPrueba* otro = t.Nuevo();
         t.gestor->AsignarTropa(a, tenaz, false);
         // From here on the objective refuses to give the troop up.
         tenaz->combatiendo = true;
         EXPECT_FALSE(t.gestor->PuedeQuitarseTropa(a));
         // Without force the troop cannot be taken from its first holder, yet the new record is
         // written all the same, so one handle stands in two records.
         t.gestor->AsignarTropa(a, otro, false);
         return {{tenaz, {a}}, {otro, {a}}};
     }},
    {"a forced move leaves a refusing holder",
     [](GestorTropasIATest& t) -> TLibro {
         const int32_t a = t.Id(5.0f);
         CObjetivoPrueba* tenaz = t.Nuevo();
         CObjetivoPrueba* otro = t.Nuevo();
         t.gestor->AsignarTropa(a, tenaz, false);
         // AsignarTropa writes the manager's book, so the objective's own list is filled here. The
         // check after the forced move then proves that the troop left that list too.
         EXPECT_TRUE(tenaz->AnyadirTropa(a, nullptr));
         tenaz->combatiendo = true;
         t.gestor->AsignarTropa(a, otro, true);
         EXPECT_FALSE(tenaz->TieneTropa(a));
         return {{otro, {a}}};
     }},
    {"a familiar is never held, whoever asks",
     [](GestorTropasIATest& t) -> TLibro {
         CTropa* familiar = t.Tropa(t.Id(5.0f));
         // The troop was made without the flag and is already in the book. It has to leave its
         // side, get the flag and join again for the joining rule to see it as a familiar.
         t.roma->QuitarTropa(familiar);
         EXPECT_EQ(familiar->DarReceptor(), nullptr);
         familiar->PonerFlags(familiar->DarFlags() | FLAG_TROPA_FUERA_DE_ZONAS);
         EXPECT_TRUE(t.roma->AnyadirTropa(familiar));
         // Even a forced assignment is ignored, and the troop is not left among the free ones
         // either: the expected book is empty.
         t.gestor->AsignarTropa(familiar->DarHandle(), t.Nuevo(), true);
         return {};
     }},
    {"an enemy's troop is never held",
     [](GestorTropasIATest& t) -> TLibro {
         // Force overrides a holder's refusal but not the side: Galia's troop creates no record,
         // not even an empty one for the objective.
         t.gestor->AsignarTropa(t.Id(t.galia, 5.0f), t.Nuevo(), true);
         return {};
     }},
    {"a removed objective's live troops become free and the others go",
     [](GestorTropasIATest& t) -> TLibro {
         const int32_t libre = t.Id(5.0f);
         const int32_t viva = t.Id(8.0f);
         const int32_t pasada = t.Id(11.0f);
         CObjetivoPrueba* objetivo = t.Nuevo();
         // The objective holds one troop that stays with Roma and one that is about to change
         // sides, so removal has to sort them.
         t.gestor->AsignarTropas({viva, pasada}, objetivo);
         // Not removed from its side: only the walks see it changed.
         t.Tropa(pasada)->PonerCivilizacion(t.galia);
         t.gestor->QuitarObjetivo(objetivo);
         // The side is put back after the removal, so that the troop again agrees with the list of
         // Roma's troops it never left.
         t.Tropa(pasada)->PonerCivilizacion(t.roma);
         // The survivor is not merged into the existing free record. The objective's record stays
         // in place with a null objective, so the book has two free records.
         return {{nullptr, {libre}}, {nullptr, {viva}}};
     }},
    {"a removed objective's record of lost troops goes",
     [](GestorTropasIATest& t) -> TLibro {
         const int32_t pasada = t.Id(5.0f);
         CObjetivoPrueba* objetivo = t.Nuevo();
         t.gestor->AsignarTropa(pasada, objetivo, false);
         t.Tropa(pasada)->PonerCivilizacion(t.galia);
         // With no live troop left in it the record is deleted, not turned into an empty free one.
         t.gestor->QuitarObjetivo(objetivo);
         t.Tropa(pasada)->PonerCivilizacion(t.roma);
         return {};
     }},
    {"a troop leaving its side leaves the book",
     [](GestorTropasIATest& t) -> TLibro {
         const int32_t a = t.Id(5.0f);
         const int32_t b = t.Id(8.0f);
         CObjetivoPrueba* tenaz = t.Nuevo();
         t.gestor->AsignarTropa(a, tenaz, false);
         tenaz->combatiendo = true;
         // Leaving the side needs no consent: the holder is fighting and would refuse a plain
         // move, yet the troop goes and its listener is cleared.
         t.roma->QuitarTropa(t.Tropa(a));
         EXPECT_EQ(t.Tropa(a)->DarReceptor(), nullptr);
         EXPECT_TRUE(t.galia->AnyadirTropa(t.Tropa(a)));
         return {{nullptr, {b}}};
     }},
};

// The descriptions contain spaces, which gtest does not accept in test names, so cases are named
// by index: Caso0, Caso1 and so on. The description itself is not printed.
INSTANTIATE_TEST_SUITE_P(GestorTropasIA, LibroTest, ::testing::ValuesIn(kCasosLibro),
                         [](const auto& info) { return "Caso" + std::to_string(info.index); });

TEST_F(GestorTropasIATest, InitHoldsTheSidesTroopsFreeButFamiliarsAndScriptDrivenOnes) {
    // Galia's troops are made before its strategy exists, so the manager must find them when it
    // starts and not through a joining notice.
    CTropa* propia = NuevaTropa(galia, 5.0f, 5.0f);
    CTropa* familiar = NuevaTropa(galia, 8.0f, 5.0f);
    familiar->PonerFlags(familiar->DarFlags() | FLAG_TROPA_FUERA_DE_ZONAS);
    CTropa* guiada = NuevaTropa(galia, 11.0f, 5.0f);
    // The mark is set before the manager starts. Of Galia's three troops only the plain one is
    // taken, and Roma's troop stays out.
    guiada->PonerMarcaIA(true);
    (void)NuevaTropa(roma, 14.0f, 5.0f);

    CGestorTropasIA* suyo = Estrategia(galia)->DarGestorTropas();
    ASSERT_NE(suyo, nullptr);
    EXPECT_EQ(Libro(*suyo), (TLibro{{nullptr, {propia->DarHandle()}}}));
    EXPECT_EQ(propia->DarReceptor(), suyo);
}

TEST_F(GestorTropasIATest, EndLetsEveryTroopGoAndClearsItsListener) {
    CTropa* tropa = Tropa(Id(5.0f));
    // The troop is held by an objective, so End has to let go of assigned troops as well as free
    // ones.
    gestor->AsignarTropa(tropa->DarHandle(), Nuevo(), false);
    gestor->End();
    EXPECT_FALSE(gestor->EstaActivo());
    EXPECT_TRUE(LibroActual().empty());
    EXPECT_EQ(tropa->DarReceptor(), nullptr);
}

TEST_F(GestorTropasIATest, TheHolderIsKnownOnlyForHeldTroops) {
    const int32_t libre = Id(5.0f);
    const int32_t asignada = Id(8.0f);
    CObjetivoPrueba* objetivo = Nuevo();
    gestor->AsignarTropa(asignada, objetivo, false);
    const struct {
        const char* caso;
        int32_t tropa;
        CObjetivo* objetivo;
        bool encontrada;
    } casos[] = {
        {"a free troop", libre, nullptr, true},
        {"an assigned troop", asignada, objetivo, true},
        {"a troop of another side", Id(galia, 11.0f), nullptr, false},
        {"a handle that names no troop", HandleMuerto(), nullptr, false},
    };
    for (const auto& caso : casos) {
        // The flag starts as the opposite of what is expected, so a call that never writes it
        // fails the check.
        bool encontrada = !caso.encontrada;
        // A null objective comes back both for a free troop and for an unknown one; only the flag
        // tells them apart.
        EXPECT_EQ(gestor->DarObjetivoDeTropa(caso.tropa, &encontrada), caso.objetivo) << caso.caso;
        EXPECT_EQ(encontrada, caso.encontrada) << caso.caso;
        EXPECT_EQ(gestor->EstaAsignada(caso.tropa), caso.encontrada) << caso.caso;
        EXPECT_EQ(gestor->PuedeQuitarseTropa(caso.tropa), caso.encontrada) << caso.caso;
    }
}

// --- searches ---

class BusquedaTropasTest : public GestorTropasIATest {
public:
    void SetUp() override {
        GestorTropasIATest::SetUp();
        // Each group gets one unit type. The tests below make only SOLDADO troops, so a search in
        // CENTURION finds nothing while LINEA matches them all.
        PonerEnGrupo("LINEA", "SOLDADO");
        PonerEnGrupo("CENTURION", "CENTURIA");
    }
    void MarcarNoEntrenable(const char* grupo) {
        for (auto* nodo = tiposTropa.BuscarGrupo(grupo)->unidades.DarCabeza(); nodo;
             nodo = nodo->siguiente) {
            // The group must exist, as its pointer is used unchecked. The flag is added to the
            // shared unit entries and is not taken off, so later searches in the same test see it
            // as well.
            nodo->elemento->flags |= FLAG_NO_ENTRENABLE;
        }
    }
};

TEST_F(BusquedaTropasTest, ByUnitsTakesTheFirstExactCountElseTheLastAndReleasesIt) {
    // Wanting 5 from {3, 5} gives index 1, and from {5, 2, 5} index 0, since the walk ends at the
    // first match. Wanting 6 from {2, 3, 4} matches none, so the last one, index 2, is taken.
    const struct {
        const char* caso;
        std::vector<int32_t> tamanos;
        int32_t deseadas;
        size_t elegida;
    } casos[] = {
        {"the second of two is exact", {3, 5}, 5, 1},
        {"the first exact one ends the walk", {5, 2, 5}, 5, 0},
        {"none of three is exact", {2, 3, 4}, 6, 2},
    };
    for (const auto& caso : casos) {
        std::vector<int32_t> ids;
        for (const int32_t tamano : caso.tamanos) {
            ids.push_back(Id(5.0f + 3.0f * float(ids.size()), tamano));
        }
        int32_t estado = -1;
        const int32_t id = gestor->BuscarTropaDisponiblePorUnidades("LINEA", caso.deseadas,
                                                                    nullptr, &estado);
        EXPECT_EQ(id, ids[caso.elegida]) << caso.caso;
        EXPECT_EQ(estado, 2) << caso.caso;
        // This search also takes the found troop out of the book, unlike BuscarTropaDisponible,
        // which leaves it with its holder.
        EXPECT_FALSE(gestor->EstaAsignada(id)) << caso.caso;
        for (const int32_t otra : ids) {
            // The remaining troops are released by force, so the next round's search meets only
            // its own troops, although the old ones still stand in the world.
            gestor->LiberarTropa(otra, true);
        }
    }
}

TEST_F(BusquedaTropasTest, ByUnitsWithAPointTakesTheNearest) {
    (void)Id(5.0f, 4);
    // Given a point, the count no longer decides. This troop of 9 is 1 away from x 19, while the
    // exact fours at 5 and 25 are 14 and 6 away.
    const int32_t cerca = Id(20.0f, 9);
    (void)Id(25.0f, 4);
    const TVector2D punto{19.0f, 5.0f};
    int32_t estado = -1;
    EXPECT_EQ(gestor->BuscarTropaDisponiblePorUnidades("LINEA", 4, &punto, &estado), cerca);
    EXPECT_EQ(estado, 2);
}

TEST_F(BusquedaTropasTest, NothingFoundTellsWhetherTheGroupTrainsAnything) {
    (void)Id(5.0f);
    // The order of the cases matters: the second marks the group untrainable for good, and the
    // searches after the loop rely on that.
    const struct {
        const char* caso;
        bool noEntrenable;
        int32_t estado;
    } casos[] = {
        {"a group that trains", false, 0},
        {"a group whose every unit is untrainable", true, 1},
    };
    for (const auto& caso : casos) {
        if (caso.noEntrenable) {
            MarcarNoEntrenable("CENTURION");
        }
        int32_t estado = -1;
        EXPECT_EQ(gestor->BuscarTropaDisponible("CENTURION", nullptr, &estado), -1) << caso.caso;
        EXPECT_EQ(estado, caso.estado) << caso.caso;
    }
    int32_t estado = -1;
    EXPECT_EQ(gestor->BuscarTropaDisponiblePorUnidades("CENTURION", 4, nullptr, &estado), -1);
    EXPECT_EQ(estado, 1);
    // A group name that does not exist gives state 1, the same as a group that trains nothing.
    EXPECT_EQ(gestor->BuscarTropaDisponible("DESCONOCIDO", nullptr, &estado), -1);
    EXPECT_EQ(estado, 1);
}

TEST_F(BusquedaTropasTest, FindsOnlyTroopsTheirHoldersGiveUpAndNotScriptDriven) {
    const int32_t guiada = Id(5.0f);
    // The mark is set after the troop entered the book, so it is the search itself that must pass
    // over it.
    Tropa(guiada)->PonerMarcaIA(true);
    const int32_t retenida = Id(8.0f);
    CObjetivoPrueba* tenaz = Nuevo();
    gestor->AsignarTropa(retenida, tenaz, false);
    tenaz->combatiendo = true;
    const int32_t cedida = Id(11.0f);
    // The troop given up is made last, so the search has to get past the marked one and the
    // retained one to reach it.
    gestor->AsignarTropa(cedida, Nuevo(), false);

    int32_t estado = -1;
    EXPECT_EQ(gestor->BuscarTropaDisponible("LINEA", nullptr, &estado), cedida);
    EXPECT_EQ(estado, 2);
    EXPECT_TRUE(gestor->EstaAsignada(cedida)) << "found, not released";
}

TEST_F(BusquedaTropasTest, WithAPointTheNearestWinsAndTheFirstOfEquals) {
    const int32_t primera = Id(5.0f);
    const int32_t igual = Id(15.0f);
    (void)Id(25.0f);
    // The troops at 5 and 15 are both 5 away from x 10, and the one made first wins the tie.
    const TVector2D punto{10.0f, 5.0f};
    int32_t estado = -1;
    EXPECT_EQ(gestor->BuscarTropaDisponible("LINEA", &punto, &estado), primera);
    // From x 14 the second troop is 1 away and the first 9, so distance comes before the order in
    // the book.
    const TVector2D junto{14.0f, 5.0f};
    EXPECT_EQ(gestor->BuscarTropaDisponible("LINEA", &junto, &estado), igual);
}

TEST_F(BusquedaTropasTest, CompositionsTakeFreeTroopsSkippingTheListedOnes) {
    const int32_t primera = Id(5.0f);
    const int32_t segunda = Id(8.0f);
    CLista<int32_t> excluidas;
    ASSERT_NE(excluidas.Anyadir(primera), nullptr);
    // The same first troop is returned until it is listed as excluded, so asking for a free troop
    // does not take it out of the book.
    EXPECT_EQ(gestor->DarTropaLibre("LINEA", nullptr), primera);
    EXPECT_EQ(gestor->DarTropaLibre("LINEA", &excluidas), segunda);
    EXPECT_EQ(gestor->DarTropaLibre("CENTURION", nullptr), -1);
    EXPECT_EQ(gestor->DarNumUnidades(segunda), 4);
    // A dead handle gives -1, which cannot be mistaken for a count of soldiers.
    EXPECT_EQ(gestor->DarNumUnidades(HandleMuerto()), -1);
    EXPECT_TRUE(gestor->EstaEnGrupo(segunda, "LINEA"));
    EXPECT_FALSE(gestor->EstaEnGrupo(segunda, "CENTURION"));
}

// --- notices ---

TEST_F(GestorTropasIATest, ASplitTroopsNewPartJoinsItsObjective) {
    CTropa* tropa = Tropa(Id(5.0f, 8));
    CObjetivoPrueba* objetivo = Nuevo();
    gestor->AsignarTropa(tropa->DarHandle(), objetivo, false);
    // The objective's own list is filled as well, so that the new part can be looked for both
    // there and in the book.
    ASSERT_TRUE(objetivo->AnyadirTropa(tropa->DarHandle(), nullptr));

    CTropa* nueva = tropa->Dividir(4, false, false, false, true);
    ASSERT_NE(nueva, nullptr);
    // The test never calls the manager after the split: the notice itself appends the new part
    // behind the original, in the same record.
    EXPECT_EQ(LibroActual(), (TLibro{{objetivo, {tropa->DarHandle(), nueva->DarHandle()}}}));
    EXPECT_TRUE(objetivo->TieneTropa(nueva->DarHandle()));
    EXPECT_EQ(nueva->DarReceptor(), gestor);
}

TEST_F(GestorTropasIATest, ATroopMadeOutOfAFreeOneIsFree) {
    const int32_t tropa = Id(5.0f);
    const int32_t nueva = Id(8.0f);
    // A new troop joins the book as free by itself. It is taken out first, so that its return can
    // only come from TropaDerivada.
    gestor->LiberarTropa(nueva, true);
    gestor->TropaDerivada(tropa, nueva);
    EXPECT_EQ(LibroActual(), (TLibro{{nullptr, {tropa, nueva}}}));
}

// --- record ---

TEST_F(GestorTropasIATest, TheRecordComesBackByteForByteAndItsTroopsReportToTheLoadedManager) {
    const int32_t libre = Id(5.0f);
    // This troop has eight soldiers so that it can be split in half after the load.
    CTropa* partida = Tropa(Id(8.0f, 8));
    const int32_t otra = Id(11.0f);
    CObjetivoPrueba* objetivo = Nuevo();
    CObjetivoPrueba* segundo = Nuevo();
    gestor->AsignarTropas({partida->DarHandle(), otra}, objetivo);
    gestor->AsignarTropa(Id(14.0f), segundo, false);
    // The objective is not part of the manager's record, so its own list stays filled across the
    // load for the split at the end.
    ASSERT_TRUE(objetivo->AnyadirTropa(partida->DarHandle(), nullptr));
    gestor->RegistrarEstructura(101, objetivo);
    // A structure with no owner is registered too, so the record has to carry an absent objective
    // for structures as well.
    gestor->RegistrarEstructura(102, nullptr);
    TPeticionTropa* peticion =
        gestor->BuscarPeticionTropa(gestor->CrearPeticionTropa(objetivo->DarId(), -1));
    peticion->IntroducirTropas(soldado, 3);
    peticion->PonerRecursiva(true);
    // One update moves the tick counter from 0 to 1, which gives the loaded manager a value other
    // than the default to show.
    gestor->Actualizar();
    const prueba::TBytesArchivo bytes = GuardarGestor(gestor);

    // The loaded world's troops listen to nobody until the manager's record is read.
    for (const auto& [holder, ids] : LibroActual()) {
        for (const int32_t id : ids) {
            // If the old listener stayed, the check after the load could not tell a restored link
            // from one that was never broken.
            Tropa(id)->PonerReceptor(nullptr);
        }
    }
    CGestorTropasIA cargado;
    ASSERT_EQ(CargarGestor(&cargado, bytes), 0);
    EXPECT_TRUE(cargado.EstaActivo());
    // The first manager is still alive and unchanged, so its book serves as the expected value,
    // order of records included.
    EXPECT_EQ(Libro(cargado), LibroActual());
    EXPECT_EQ(Tropa(libre)->DarReceptor(), &cargado);
    EXPECT_EQ(cargado.DarTicks(), 1);
    EXPECT_EQ(cargado.DarNumEstructuras(), 2);
    EXPECT_EQ(cargado.DarDuenyoEstructura(101), objetivo);
    ASSERT_EQ(cargado.DarPeticiones().size(), 1u);
    EXPECT_TRUE(cargado.DarPeticiones().front()->recursiva);
    // Saving the loaded manager must give the same bytes, which also covers the saved fields that
    // have no check of their own above.
    EXPECT_EQ(GuardarGestor(&cargado), bytes);

    // The split sends its notice to the troop's present listener, the loaded manager. The new part
    // reaches the objective only if the links were restored on loading.
    CTropa* nueva = partida->Dividir(4, false, false, false, true);
    ASSERT_NE(nueva, nullptr);
    EXPECT_EQ(cargado.DarObjetivoDeTropa(nueva->DarHandle()), objetivo);
    EXPECT_TRUE(objetivo->TieneTropa(nueva->DarHandle()));
}

TEST_F(GestorTropasIATest, ADamagedRecordFailsTheLoad) {
    const int32_t libre = Id(5.0f);
    const int32_t asignada = Id(8.0f);
    CObjetivoPrueba* objetivo = Nuevo();
    gestor->AsignarTropa(asignada, objetivo, false);
    const prueba::TBytesArchivo bytes = GuardarGestor(gestor);
    // No registration, the next order's number, the recount byte and three empty order lists
    // come before the count of records; the free record is its absent objective, a count and
    // one handle.
    constexpr size_t kCuentaRegistros = 4 + 4 + 1 + 3 * 4;
    // The record count starts at 4 + 4 + 1 + 12 = 21. Its 4 bytes and the absent-objective byte
    // put the free record's handle count at 26.
    constexpr size_t kCuentaLibres = kCuentaRegistros + 4 + 1;
    // From 26, the count, the single handle and one presence byte, 4 + 4 + 1, lead to the second
    // record's objective id at 35.
    constexpr size_t kIdObjetivo = kCuentaLibres + 4 + 4 + 1;
    // These checks tie the offsets to the real bytes. If the format changes, the test stops here
    // instead of damaging some unrelated byte and failing for the wrong reason.
    ASSERT_EQ(bytes[kCuentaRegistros], 2);
    ASSERT_EQ(bytes[kCuentaLibres], 1);
    ASSERT_EQ(bytes[kCuentaLibres + 4], libre & 0xFF);
    ASSERT_EQ(bytes[kIdObjetivo], objetivo->DarId() & 0xFF);

    const auto Cambiar = [&](size_t indice, uint8_t valor) {
        // Each case works on its own copy, so damages do not add up and the original bytes stay
        // intact.
        prueba::TBytesArchivo cambiados = bytes;
        cambiados[indice] = valor;
        return cambiados;
    };
    // Numbers are stored low byte first. Writing 0x10 in the third byte turns a count of 2 into
    // 1,048,578, far beyond the data, and 0x80 in the fourth sets the sign bit.
    const struct {
        const char* caso;
        prueba::TBytesArchivo datos;
    } casos[] = {
        {"an objective id the brain lacks", Cambiar(kIdObjetivo + 2, 0x10)},
        {"a count of records beyond the bytes left", Cambiar(kCuentaRegistros + 2, 0x10)},
        {"a count of handles beyond the bytes left", Cambiar(kCuentaLibres + 2, 0x10)},
        {"a negative count of records", Cambiar(kCuentaRegistros + 3, 0x80)},
        {"a record cut short", prueba::TBytesArchivo(bytes.begin(), bytes.end() - 3)},
    };
    for (const auto& caso : casos) {
        // Every case loads into a new manager, so one failed load cannot influence the next.
        CGestorTropasIA cargado;
        EXPECT_EQ(CargarGestor(&cargado, caso.datos), 1) << caso.caso;
        EXPECT_FALSE(cargado.EstaActivo()) << caso.caso;
        // A manager that failed to load is thrown away: no troop may listen to it.
        EXPECT_EQ(Tropa(libre)->DarReceptor(), gestor) << caso.caso;
    }
    // With no archive at all, Serializar reports the same error value as for damaged bytes.
    EXPECT_EQ(gestor->Serializar(nullptr, &contexto), 1);
}

}  // namespace
