// The defence distribution of a managed village: the shares of the posts, the greedy score, the
// five planning steps on consecutive ticks and the group action they end in, the towers' defenders,
// the leftover troops at the gathering point, the kept placements when little changed, and the
// distribution record's save and its damaged forms.
#include "ai/tactics/DistribucionPueblo.h"

#include <algorithm>
#include <cfloat>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ai/analysis/AnalisisPueblo.h"
#include "ai/analysis/ConsultasTropa.h"
#include "base/Geometria.h"
#include "tests/ai/BatallonPrueba.h"
#include "tests/ai/MundoPueblosPrueba.h"
#include "tests/ai/PuestosPrueba.h"
#include "tests/base/ArchivoPrueba.h"
#include "structures/TorreDefensa.h"

namespace {

// Overwrites a 32-bit value of a saved record, little-endian.
void Poner32(prueba::TBytesArchivo* bytes, size_t posicion, uint32_t valor) {
    // The lowest byte goes first: 3000 is 0x0BB8 and is written as B8 0B 00 00. The four bytes
    // from the position must already exist, as the vector isn't grown.
    for (size_t i = 0; i < 4; ++i) {
        (*bytes)[posicion + i] = static_cast<uint8_t>(valor >> (8 * i));
    }
}

// --- the shares and the score ---

// Posts of those weights and influences, in that order.
void Llenar(TPuestosPrueba* puestos, const std::vector<int32_t>& pesos,
            const std::vector<float>& influencias) {
    // The influences must be at least as many as the weights, since the weights' count drives the
    // loop.
    for (size_t i = 0; i < pesos.size(); ++i) {
        TPuestoDefensa* puesto = puestos->Anyadir();
        puesto->area.valor = pesos[i];
        puesto->valor = influencias[i];
    }
}

// A field of each post, by key.
template <class F>
std::vector<int32_t> PorClave(const TPuestosPrueba& puestos, F campo) {
    // Sharing out reorders the list, so values are put back by key to line up with the order in
    // which the posts were added. Keys must run from 0 to the number of posts less one, as they
    // index the result.
    std::vector<int32_t> valores(puestos.propios.size());
    for (const auto* nodo = puestos.lista.DarCabeza(); nodo; nodo = nodo->siguiente) {
        valores[static_cast<size_t>(nodo->elemento->clave)] = campo(*nodo->elemento);
    }
    return valores;
}

// The keys in list order, which shows how the sharing sorted the posts.
std::vector<int32_t> Orden(const TPuestosPrueba& puestos) {
    std::vector<int32_t> claves;
    for (const auto* nodo = puestos.lista.DarCabeza(); nodo; nodo = nodo->siguiente) {
        claves.push_back(nodo->elemento->clave);
    }
    return claves;
}

// The wanted power is the group's power in whole hundreds times the percentage: 3000 gives 30, and
// 30 x 48 = 1440. With 199 there is one hundred, so a share of 50 asks for 50. Percentages are
// whole numbers and may add up to less than 100, as 48 + 34 + 17 = 99 does.
TEST(RepartoPuestosTest, WeakerAndHeavierPostsGetTheLargerShares) {
    struct TCaso {
        const char* nombre;
        std::vector<int32_t> pesos;
        std::vector<float> influencias;
        int32_t potenciaGrupo;
        std::vector<int32_t> porcentajes;  // by key
        std::vector<int32_t> deseadas;
        std::vector<int32_t> orden;  // keys, weakest first
    } casos[] = {
        {"the three normal posts", {1, 1, 5}, {-2000.0f, -1000.0f, 500.0f}, 3000, {48, 34, 17},
         {1440, 1020, 510}, {0, 1, 2}},
        {"listed strongest first", {5, 1, 1}, {500.0f, -1000.0f, -2000.0f}, 3000, {17, 34, 48},
         {510, 1020, 1440}, {2, 1, 0}},
        {"more than 10,000 above the weakest is discarded", {0, 0, 0},
         {0.0f, 10000.0f, 10001.0f}, 1000, {91, 8, 0}, {910, 80, 0}, {0, 1, 2}},
        {"one post takes everything", {3}, {42.0f}, 250, {100}, {200}, {0}},
        {"the group's power is cut to hundreds first", {0, 0}, {0.0f, 0.0f}, 199, {50, 50},
         {50, 50}, {0, 1}},
        {"weights that cancel out give no share", {-15, -15}, {0.0f, 1.0f}, 1000, {0, 0}, {0, 0},
         {0, 1}},
    };
    // The sharing comes first, because the wanted powers are worked out from the percentages it
    // leaves in the posts.
    for (const TCaso& caso : casos) {
        TPuestosPrueba puestos;
        Llenar(&puestos, caso.pesos, caso.influencias);
        RepartirPorcentajesPuestos(&puestos.lista);
        FijarPotenciasDeseadas(&puestos.lista, caso.potenciaGrupo);
        EXPECT_EQ(PorClave(puestos, [](const TPuestoDefensa& p) { return p.porcentaje; }),
                  caso.porcentajes)
            << caso.nombre;
        EXPECT_EQ(PorClave(puestos, [](const TPuestoDefensa& p) { return p.potenciaDeseada; }),
                  caso.deseadas)
            << caso.nombre;
        EXPECT_EQ(Orden(puestos), caso.orden) << caso.nombre;
    }
    // A share of 0 alone doesn't tell a discarded post from one whose weights cancel out, so the
    // mark is checked as well: the post 20,000 above the weakest carries it, the weakest doesn't.
    TPuestosPrueba descartados;
    Llenar(&descartados, {0, 0}, {0.0f, 20000.0f});
    RepartirPorcentajesPuestos(&descartados.lista);
    EXPECT_EQ(PorClave(descartados, [](const TPuestoDefensa& p) { return int32_t{p.marcaC}; }),
              (std::vector<int32_t>{0, 1}));
}

// The cases lie on two slopes: 0.07 a cell up to 0.7 at 10 cells, then 0.015 a cell, so 20 cells
// give 0.7 + 0.15 = 0.85. From 30 cells on the factor stays at 1.
TEST(RepartoPuestosTest, TheDistanceFactorRisesToOneAtThirtyCells) {
    const struct {
        float distancia;
        float factor;
    } casos[] = {{0.0f, 0.0f},  {5.0f, 0.35f},  {10.0f, 0.7f},
                 {20.0f, 0.85f}, {30.0f, 1.0f}, {30.5f, 1.0f}, {200.0f, 1.0f}};
    for (const auto& caso : casos) {
        EXPECT_NEAR(FactorDistanciaPuesto(caso.distancia), caso.factor, 1e-6f) << caso.distancia;
    }
    // The 0.3 below is what the factor of the test above leaves at 10 cells, 1 - 0.7; the need
    // counts the power still missing, 1500 - 500.
    TPuestoDefensa puesto;
    puesto.potenciaDeseada = 1500;
    puesto.potenciaEnviada = 500;
    // Need 1000 / 2000 x 2 = 1; a walk of 0.04 counts whole, at distance 10 for 0.3 of it.
    EXPECT_NEAR(PuntuarCandidato(puesto, 0.04f, 10.0f, 2000), 1.3f, 1e-5f);
    // Faster troops score lower; past 30 cells only the need counts.
    EXPECT_LT(PuntuarCandidato(puesto, 0.1f, 10.0f, 2000), 1.3f);
    // The factor is 1 at 31 cells, so the walk's share is 1 - 1 = 0 and a different speed no
    // longer changes the score.
    EXPECT_NEAR(PuntuarCandidato(puesto, 0.1f, 31.0f, 2000), 1.0f, 1e-6f);
}

// --- the planning in a world ---

// The tactic's side of the distribution: counts what it is asked and lists the towers a test
// sets.
class CGestorPrueba : public IGestorDistribucion {
public:
    bool HayTropasGestionadas() override { return hayTropas; }
    bool EstaAbortada() override { return abortada; }
    // Clearing the flag matters as much as counting: the distribution asks for it on later ticks,
    // and a flag left set would make it resume again.
    void Reanudar() override {
        reanudadas++;
        abortada = false;
    }
    // Counts calls even when already aborted, which lets a test see that the request is repeated
    // while there are no troops.
    void Abortar() override {
        abortadas++;
        abortada = true;
    }
    bool DebeAyudarCenturion() override { return ayudaCenturion; }
    void CenturionAlCombate() override { alCombate++; }
    bool PuedeTrabajar() override { return puedeTrabajar; }
    // Builders and repairers share one counter, so sending both back once adds 2.
    void SoltarConstructores() override { soltados++; }
    void SoltarReparadores() override { soltados++; }
    void CenturionProtegido() override { protegido++; }
    // Appends the towers in the test's order and leaves what the list already holds.
    void ListarTorres(CLista<CEstructura*>* lista) override {
        for (CEstructura* torre : torres) {
            (void)lista->Anyadir(torre);
        }
    }

    // The defaults describe a running tactic with troops, no call for the centurion and work
    // allowed; a test changes just what it is about.
    bool hayTropas = true;
    bool abortada = false;
    bool ayudaCenturion = false;
    bool puedeTrabajar = true;
    int reanudadas = 0;
    int abortadas = 0;
    int alCombate = 0;
    int soltados = 0;
    int protegido = 0;
    std::vector<CEstructura*> torres;
};

// A village at (32, 32) whose AI record holds three normal posts: north-west, south-east and a
// heavier one to the south-west; the gathering point lies at (32, 20).
class DistribucionPuebloTest : public BatallonPrueba {
protected:
    // The base fixture must come first, as it makes the world the village is added to. The test's
    // name goes into the save's path, so tests of this fixture don't share a file.
    void SetUp() override {
        BatallonPrueba::SetUp();
        pueblo = prueba::AnyadirPueblo(&mundo, CrearVector2D(32.0f, 32.0f));
        ASSERT_NE(pueblo, nullptr);
        // The village came after the mission's AI data: its record is made as for a village the
        // data file lacks.
        datos = prueba::RegistroIAVacio(&mundo, pueblo);
        ASSERT_NE(datos, nullptr);
        // The last number of a row is the post's weight: 5 in the third row, the south-west post,
        // against 1 in the other two.
        datos->ternas[0] = {{22, 40, 28, 42, 24, 44, 1},
                            {40, 22, 42, 28, 44, 24, 1},
                            {18, 18, 22, 20, 20, 22, 5}};
        // The gathering point's two coordinates, which the test of powerless troops relies on.
        datos->valor1 = 32;
        datos->valor2 = 20;
        const auto* caso = ::testing::UnitTest::GetInstance()->current_test_info();
        ruta = prueba::RutaTemporal("distribucion_pueblo", caso->name());
    }
    // The distribution is ended while the group, the brain and the world it was linked to still
    // exist; the base teardown comes last.
    void TearDown() override {
        distribucion.End();
        std::remove(ruta.c_str());
        BatallonPrueba::TearDown();
    }

    // A countdown of 1 runs out on the first step, so planning begins with the very next Paso. The
    // village's id is a parameter so that a test can pass one that names no village.
    CBatallon* Enlazar(std::initializer_list<CTropa*> tropas, int32_t idPueblo) {
        CBatallon* grupo = Grupo(tropas);
        distribucion.Enlazar(&gestor, grupo, cerebro, idPueblo, -1);
        distribucion.Reiniciar(1);
        return grupo;
    }
    CBatallon* Enlazar(std::initializer_list<CTropa*> tropas) {
        return Enlazar(tropas, pueblo->DarHandle());
    }
    // Steps the distribution alone. The world stands still, so troops keep their positions and
    // planning is checked apart from movement.
    void Pasos(int n) {
        for (int i = 0; i < n; ++i) {
            distribucion.Paso();
        }
    }
    // The whole planning by its steps, as the ticks run them.
    void Planificar() {
        // The order is fixed, since a step works on what the one before left. The fifth step,
        // which starts the group's action, is left out, so the group isn't sent anywhere; and as
        // Paso isn't used, a test that needs a given phase sets it itself.
        distribucion.CrearPuestos();
        distribucion.RepartirPorcentajes();
        distribucion.AsignarTropas();
        distribucion.CalcularPlazas();
    }

    // A defence tower of the sample definition, on the map's lists.
    CTorreDefensa* Torre(float x, float z) {
        // A function that returns a value can't use ASSERT, so a failure is recorded here and the
        // null pointer still reaches the caller.
        CTorreDefensa* torre = prueba::AnyadirTorre(&mundo, CrearVector2D(x, z));
        EXPECT_NE(torre, nullptr);
        return torre;
    }

    // Saving and loading go through the same call with a context filled alike, so the record is
    // read with the same world and brain it was written with.
    int Pasar(CDistribucionPueblo* objeto, bool escribir) {
        CContextoSerializacion contexto;
        contexto.PonerMundo(&mundo);
        contexto.PonerCerebroIA(cerebro);
        return prueba::Pasar(ruta, escribir, [&](CArchivo* archivo) {
            return objeto->Serializar(archivo, &contexto);
        });
    }
    // Gives back the file's bytes, so that records can be compared whole or altered before
    // loading.
    prueba::TBytesArchivo Guardar(CDistribucionPueblo* objeto) {
        EXPECT_EQ(Pasar(objeto, true), 0);
        return prueba::Leer(ruta);
    }
    // Puts the given bytes in the file before reading them; the result is 0 for a good record and
    // 1 for a damaged one.
    int Cargar(CDistribucionPueblo* objeto, const prueba::TBytesArchivo& bytes) {
        prueba::Escribir(ruta, bytes);
        return Pasar(objeto, false);
    }

    // Keeps the list's order; a test that cares just about which troops are placed sorts the
    // result first.
    static std::vector<int32_t> Tropas(const CLista<TTropaEnPosicion>& plazas) {
        std::vector<int32_t> ids;
        for (const auto* nodo = plazas.DarCabeza(); nodo; nodo = nodo->siguiente) {
            ids.push_back(nodo->elemento.idTropa);
        }
        return ids;
    }
    // A post keeps its troops in two lists, those with a point of their own apart from the rest,
    // and both must be added to account for the whole group.
    static int32_t TropasEnPuestos(const CLista<TPuestoDefensa*>& puestos) {
        int32_t n = 0;
        for (const auto* nodo = puestos.DarCabeza(); nodo; nodo = nodo->siguiente) {
            n += nodo->elemento->tropas.DarNumElementos() +
                 nodo->elemento->tropasEnPunto.DarNumElementos();
        }
        return n;
    }

    CPueblo* pueblo = nullptr;
    TDatosIAPueblo* datos = nullptr;
    // Declared before the distribution, which is linked to it by pointer, so it is destroyed after
    // it.
    CGestorPrueba gestor;
    CDistribucionPueblo distribucion;
    std::string ruta;
};

TEST_F(DistribucionPuebloTest, TheFiveStepsRunOnConsecutiveTicksThenTheGroupTakesItsPlaces) {
    CTropa* a = Romana(30, 30);
    CTropa* b = Romana(34, 30);
    CTropa* c = Romana(30, 34);
    CBatallon* grupo = Enlazar({a, b, c});
    // The first tick both spends the countdown and creates the posts; the step stored is the next
    // one to run, not the one just done.
    Pasos(1);
    EXPECT_EQ(distribucion.estado.fase, FASE_DISTRIBUCION_PLANIFICANDO);
    EXPECT_EQ(distribucion.estado.paso, PASO_REPARTIR_PORCENTAJES);
    EXPECT_EQ(distribucion.DarPuestos().DarNumElementos(), 3);
    EXPECT_LT(distribucion.DarInfluenciaMinima(), FLT_MAX);
    Pasos(1);
    int32_t suma = 0;
    for (const auto* nodo = distribucion.DarPuestos().DarCabeza(); nodo; nodo = nodo->siguiente) {
        suma += nodo->elemento->porcentaje;
    }
    // Cut percentages may add up to a little under 100 but must not pass it, or the posts would
    // ask for more power than the group has.
    EXPECT_GT(suma, 90);
    EXPECT_LE(suma, 100);
    Pasos(1);
    EXPECT_EQ(distribucion.estado.paso, PASO_CALCULAR_PLAZAS);
    EXPECT_TRUE(distribucion.EstaDistribuyendo());
    // The three troops now sit in the posts, but have no places yet; those come from the next
    // step.
    EXPECT_EQ(TropasEnPuestos(distribucion.DarPuestos()), 3);
    Pasos(1);
    EXPECT_EQ(distribucion.estado.paso, PASO_INICIAR_ACCION);
    // Working out the places empties the list of posts. Which troop went to which post lives on in
    // a list of its own, which the next planning and the save use.
    EXPECT_EQ(distribucion.DarPuestos().DarNumElementos(), 0);
    EXPECT_EQ(distribucion.DarTropasPuestos().DarNumElementos(), 3);
    // The order of the places isn't what is tested here, so both lists are sorted before they are
    // compared.
    std::vector<int32_t> colocadas = Tropas(distribucion.DarPlazas());
    std::sort(colocadas.begin(), colocadas.end());
    std::vector<int32_t> esperadas = {a->DarHandle(), b->DarHandle(), c->DarHandle()};
    std::sort(esperadas.begin(), esperadas.end());
    EXPECT_EQ(colocadas, esperadas);
    // The places are ready a tick before the group is told of them.
    EXPECT_NE(grupo->DarTipoAccion(), ACCION_BATALLON_DESTINOS_TROPAS);
    Pasos(1);
    EXPECT_EQ(distribucion.estado.fase, FASE_DISTRIBUCION_COLOCANDO);
    ASSERT_EQ(grupo->DarTipoAccion(), ACCION_BATALLON_DESTINOS_TROPAS);
    const auto* accion = static_cast<const CAccionBatallonDestinosTropas*>(grupo->DarAccion());
    // Unsorted this time: the action must take over the places in the same order.
    EXPECT_EQ(Tropas(accion->DarDestinos()), Tropas(distribucion.DarPlazas()));
}

TEST_F(DistribucionPuebloTest, PlacedTroopsWaitAndTheCountdownPlansAgain) {
    CBatallon* grupo = Enlazar({Romana(30, 30), Romana(34, 30)});
    Pasos(5);
    ASSERT_EQ(distribucion.estado.fase, FASE_DISTRIBUCION_COLOCANDO);
    // The troops walk to their places (the countdown held off); once there the group waits.
    distribucion.estado.cuentaAtras = 1000;
    int ticks = 0;
    // Here the world moves as well, since arrival depends on real movement. The bound ends the
    // loop if the troops don't get there, and the count is printed with the failure.
    for (; ticks < 600 && distribucion.estado.fase == FASE_DISTRIBUCION_COLOCANDO; ++ticks) {
        mundo.Actualizar();
        distribucion.Paso();
    }
    ASSERT_EQ(distribucion.estado.fase, FASE_DISTRIBUCION_COLOCADA) << ticks;
    EXPECT_EQ(grupo->DarTipoAccion(), ACCION_BATALLON_ESPERAR);
    // Nobody comes: the countdown runs out and the planning starts over.
    distribucion.estado.cuentaAtras = 1;
    Pasos(1);
    EXPECT_EQ(distribucion.estado.fase, FASE_DISTRIBUCION_PLANIFICANDO);
    EXPECT_EQ(distribucion.estado.paso, PASO_REPARTIR_PORCENTAJES);
}

TEST_F(DistribucionPuebloTest, AFightBringsTheCenturionAndSendsIdleWorkersBack) {
    Enlazar({Romana(30, 30), Romana(34, 30)});
    Pasos(5);
    // Held off as before, so that the change of phase can come from the enemy and not from a new
    // planning.
    distribucion.estado.cuentaAtras = 1000;
    gestor.ayudaCenturion = true;
    gestor.puedeTrabajar = false;
    // About 2.2 cells from both Roma troops, which stand at x 30 and 34 on z 30, so that a fight
    // starts soon.
    Germana(32, 29);
    int ticks = 0;
    for (; ticks < 300 && distribucion.estado.fase != FASE_DISTRIBUCION_VIGILANDO; ++ticks) {
        mundo.Actualizar();
        distribucion.Paso();
    }
    ASSERT_EQ(distribucion.estado.fase, FASE_DISTRIBUCION_VIGILANDO) << ticks;
    // The centurion is called once on the tick that enters the watch.
    EXPECT_EQ(gestor.alCombate, 1);
    // While the fight goes on: the centurion again, the workers back, the centurion protected.
    mundo.Actualizar();
    distribucion.Paso();
    ASSERT_EQ(distribucion.estado.fase, FASE_DISTRIBUCION_VIGILANDO);
    EXPECT_EQ(gestor.alCombate, 2);
    EXPECT_EQ(gestor.soltados, 2);
    EXPECT_EQ(gestor.protegido, 1);
}

TEST_F(DistribucionPuebloTest, TheFirstPlanningWaitsForTheCountdown) {
    Enlazar({Romana(30, 30)});
    // Replaces the countdown of 1 set by Enlazar: fourteen ticks leave it at 1, and the fifteenth
    // plans.
    distribucion.Reiniciar(15);
    Pasos(14);
    EXPECT_EQ(distribucion.estado.fase, FASE_DISTRIBUCION_PARADA);
    Pasos(1);
    EXPECT_EQ(distribucion.estado.fase, FASE_DISTRIBUCION_PLANIFICANDO);
    EXPECT_EQ(distribucion.estado.paso, PASO_REPARTIR_PORCENTAJES);
    // Starting to plan also sets the countdown for the next planning.
    EXPECT_EQ(distribucion.estado.cuentaAtras, kCuentaAtrasDistribucion);
}

TEST_F(DistribucionPuebloTest, NobodyToManageAbortsAndTroopsAgainResume) {
    Enlazar({Romana(30, 30)});
    gestor.hayTropas = false;
    // The countdown of 1 would have run out on the first of these ticks, yet the phase stays
    // stopped: without troops the step goes no further than the request to abort.
    Pasos(3);
    EXPECT_EQ(gestor.abortadas, 3);
    EXPECT_EQ(distribucion.estado.fase, FASE_DISTRIBUCION_PARADA);
    gestor.hayTropas = true;
    // One tick is enough to resume the tactic and take the first planning step.
    Pasos(1);
    EXPECT_EQ(gestor.reanudadas, 1);
    EXPECT_EQ(distribucion.estado.fase, FASE_DISTRIBUCION_PLANIFICANDO);
    Pasos(2);
    EXPECT_EQ(gestor.reanudadas, 1) << "a running or finished tactic is left as it is";
}

TEST_F(DistribucionPuebloTest, AVillageWithoutARecordGetsNoPosts) {
    // No village has the id -1, so no record is found and there is nothing to make posts from.
    CBatallon* grupo = Enlazar({Romana(30, 30)}, -1);
    for (int i = 0; i < 4; ++i) {
        Pasos(1);
        EXPECT_EQ(distribucion.DarPuestos().DarNumElementos(), 0) << i;
    }
    EXPECT_EQ(distribucion.DarDatosPueblo(), nullptr);
    // Planning isn't cut short by the missing record: the fifth tick still starts the group's
    // action, with an empty list of destinations.
    Pasos(1);
    EXPECT_EQ(distribucion.estado.fase, FASE_DISTRIBUCION_COLOCANDO);
    ASSERT_EQ(grupo->DarTipoAccion(), ACCION_BATALLON_DESTINOS_TROPAS);
    EXPECT_EQ(distribucion.DarPlazas().DarNumElementos(), 0);
}

TEST_F(DistribucionPuebloTest, TroopsWithoutPowerGoToTheGatheringPoint) {
    CTropa* debil = Romana(30, 30);
    // Taking away its whole life leaves the troop in the group with a power of 0, so it can't add
    // to a post's defence.
    debil->SumarVida(-debil->DarVida());
    ASSERT_EQ(PotenciaTropa(debil), 0);
    CTropa* fuerte = Romana(34, 34);
    Enlazar({debil, fuerte});
    Planificar();
    // Points into the distribution's own list, so it must be used before another planning rebuilds
    // the places.
    const TTropaEnPosicion* plaza = nullptr;
    for (const auto* nodo = distribucion.DarPlazas().DarCabeza(); nodo; nodo = nodo->siguiente) {
        if (nodo->elemento.idTropa == debil->DarHandle()) {
            plaza = &nodo->elemento;
        }
    }
    ASSERT_NE(plaza, nullptr);
    EXPECT_LT(DistanciaPlano2(plaza->punto, CrearVector2D(32.0f, 20.0f)), 25.0f);
    EXPECT_EQ(plaza->rumbo, 0.0f);
    // The troop sent to the gathering point isn't recorded as belonging to a post; the strong one
    // is.
    ASSERT_EQ(distribucion.DarTropasPuestos().DarNumElementos(), 1);
    EXPECT_EQ(distribucion.DarTropasPuestos().DarCabeza()->elemento.idTropa, fuerte->DarHandle());
}

TEST_F(DistribucionPuebloTest, LittleChangeKeepsThePlacementsAndARedoReplans) {
    Enlazar({Romana(30, 30), Romana(34, 30), Romana(30, 34)});
    Planificar();
    const std::vector<int32_t> antes = Tropas(distribucion.DarPlazas());
    const int32_t desajuste = distribucion.DarUltimoDesajuste();
    // Nothing has moved, so the second planning finds the same mismatch and keeps the old places.
    // The posts it made are dropped all the same.
    Planificar();
    EXPECT_FALSE(distribucion.EstaDistribuyendo());
    EXPECT_EQ(Tropas(distribucion.DarPlazas()), antes);
    EXPECT_EQ(distribucion.DarUltimoDesajuste(), desajuste);
    EXPECT_EQ(distribucion.DarPuestos().DarNumElementos(), 0);
    // The mark forces a full planning though nothing changed, and is used up by it; left set, it
    // would force the following ones too.
    distribucion.MarcarRehacer();
    Planificar();
    EXPECT_TRUE(distribucion.EstaDistribuyendo());
    EXPECT_FALSE(distribucion.DebeRehacer());
}

TEST_F(DistribucionPuebloTest, AMismatchChangeBelowThreeThousandKeepsThePlacements) {
    Enlazar({Romana(30, 30), Romana(34, 30), Romana(30, 34)});
    Planificar();
    const int32_t tropasPuestos = distribucion.DarTropasPuestos().DarNumElementos();
    const prueba::TBytesArchivo bytes = Guardar(&distribucion);
    // From the end: redo byte, troop posts, weakest point and influence, then the last mismatch.
    const size_t posicion = bytes.size() - (21 + 8 * static_cast<size_t>(tropasPuestos));
    // The limit itself replans, and the sign of the change doesn't matter: 2999 either way keeps
    // the places, 3000 either way drops them.
    const struct {
        int32_t cambio;
        bool distribuye;
    } casos[] = {{2999, false}, {3000, true}, {-2999, false}, {-3000, true}};
    for (const auto& caso : casos) {
        prueba::TBytesArchivo cambiados = bytes;
        // A negative sum keeps its bit pattern through the unsigned type, and the cast back below
        // gives the same number again.
        const uint32_t desajuste =
            static_cast<uint32_t>(distribucion.DarUltimoDesajuste() + caso.cambio);
        Poner32(&cambiados, posicion, desajuste);
        CDistribucionPueblo leida;
        // The group Enlazar made is the last one in the fixture's list; the loaded distribution
        // must manage that same group for its mismatch to be comparable.
        leida.Enlazar(&gestor, grupos.back().get(), cerebro, pueblo->DarHandle(), -1);
        ASSERT_EQ(Cargar(&leida, cambiados), 0) << caso.cambio;
        // Confirms that the altered bytes were the last mismatch, so a wrong offset fails here and
        // not in the checks below.
        ASSERT_EQ(leida.DarUltimoDesajuste(), static_cast<int32_t>(desajuste)) << caso.cambio;
        // The decision falls in the third step, so the fourth isn't run: a new distribution has
        // cleared the three loaded places and not yet filled them again, while a kept one still
        // has them.
        leida.CrearPuestos();
        leida.RepartirPorcentajes();
        leida.AsignarTropas();
        EXPECT_EQ(leida.EstaDistribuyendo(), caso.distribuye) << caso.cambio;
        EXPECT_EQ(leida.DarPlazas().DarNumElementos(), caso.distribuye ? 0 : 3) << caso.cambio;
    }
}

TEST_F(DistribucionPuebloTest, ARangedTroopDefendsTheTowerAndKeepsItNextPass) {
    CTorreDefensa* torre = Torre(36.0f, 36.0f);
    gestor.torres = {torre};
    // The far archer is about 36.8 cells from the tower and the near one about 5.7. The far one is
    // listed first in the group, so taking the first archer found would fail the test.
    CTropa* lejano = Tropa(roma, "SAGITARIO", 10, 10);
    CTropa* cercano = Tropa(roma, "SAGITARIO", 40, 40);
    CTropa* legionario = Romana(30, 30);
    ASSERT_TRUE(EsTropaDeDistancia(cercano));
    Enlazar({lejano, legionario, cercano});
    Planificar();
    ASSERT_EQ(distribucion.DarDefensoresTorres().DarNumElementos(), 1);
    EXPECT_EQ(distribucion.DarDefensoresTorres().DarCabeza()->elemento.idTropa,
              cercano->DarHandle());
    EXPECT_EQ(distribucion.DarDefensoresTorres().DarCabeza()->elemento.idEstructura,
              torre->DarHandle());
    EXPECT_EQ(distribucion.estado.torresSinLlenar, 0);
    const std::vector<int32_t> colocadas = Tropas(distribucion.DarPlazas());
    // A tower's defender must not get a place at a post as well, or it would have two
    // destinations.
    EXPECT_EQ(std::count(colocadas.begin(), colocadas.end(), cercano->DarHandle()), 0);
    // The defender keeps its tower though the other archer now stands nearer.
    distribucion.MarcarRehacer();
    // Now 2 cells from the tower against the defender's 5.7, so distance alone would choose this
    // archer.
    lejano->PonerPosicion3D(CrearVector3(36.0f, 0.0f, 38.0f));
    Planificar();
    ASSERT_EQ(distribucion.DarDefensoresTorres().DarNumElementos(), 1);
    EXPECT_EQ(distribucion.DarDefensoresTorres().DarCabeza()->elemento.idTropa,
              cercano->DarHandle());
    // Gone from the distribution, the tower takes the other archer.
    distribucion.QuitarTropa(cercano->DarHandle());
    EXPECT_EQ(distribucion.DarDefensoresTorres().DarNumElementos(), 0);
}

TEST_F(DistribucionPuebloTest, TheRecordComesBackMidPlanning) {
    // A raised ranged point near the north-west post gives the archer a place of its own.
    ASSERT_EQ(mundo.DarAlturasTerreno().Init(kLado, kLado), 0);
    mundo.DarAlturasTerreno().PonerAlturaCasilla(26, 46, 3.0f);
    datos->puntos[PUNTOS_ALTURAS_CERCANAS] = {{26, 46}};
    CTorreDefensa* torre = Torre(36.0f, 36.0f);
    gestor.torres = {torre};
    // One archer stands by the tower and the other about 4.5 cells from the raised point, so the
    // record holds a tower's defender, a troop with a fixed point and ordinary post troops
    // together.
    Enlazar({Tropa(roma, "SAGITARIO", 40, 40), Tropa(roma, "SAGITARIO", 24, 42), Romana(30, 30),
             Romana(20, 24)});
    Planificar();
    // The second planning is stopped after its third step so that the posts are still there to
    // save; the mark makes it assign troops afresh instead of keeping the places of the first.
    distribucion.MarcarRehacer();
    distribucion.CrearPuestos();
    distribucion.RepartirPorcentajes();
    distribucion.AsignarTropas();
    // The steps were called directly, so the phase and step are set to what Paso would show at
    // this point.
    distribucion.estado.fase = FASE_DISTRIBUCION_PLANIFICANDO;
    distribucion.estado.paso = PASO_CALCULAR_PLAZAS;
    int32_t fijas = 0;
    for (const auto* nodo = distribucion.DarPuestos().DarCabeza(); nodo; nodo = nodo->siguiente) {
        fijas += nodo->elemento->tropasEnPunto.DarNumElementos();
    }
    EXPECT_EQ(fijas, 1);
    EXPECT_EQ(distribucion.DarDefensoresTorres().DarNumElementos(), 1);
    const prueba::TBytesArchivo bytes = Guardar(&distribucion);

    CDistribucionPueblo leida;
    leida.Enlazar(&gestor, grupos.back().get(), cerebro, pueblo->DarHandle(), -1);
    ASSERT_EQ(Cargar(&leida, bytes), 0);
    // The very same record of the village, not a copy of its contents.
    EXPECT_EQ(leida.DarDatosPueblo(), datos);
    EXPECT_EQ(leida.DarPuestos().DarNumElementos(), 3);
    // Saving the loaded object again compares the whole record, including fields the test doesn't
    // read one by one.
    EXPECT_EQ(Guardar(&leida), bytes);
    // The rest of the planning goes on from the loaded record as from the saved one.
    distribucion.CalcularPlazas();
    leida.CalcularPlazas();
    EXPECT_EQ(Tropas(leida.DarPlazas()), Tropas(distribucion.DarPlazas()));
}

TEST_F(DistribucionPuebloTest, DamagedRecordsFailWithoutACrash) {
    Enlazar({Romana(30, 30), Romana(34, 30)});
    Planificar();
    ASSERT_EQ(distribucion.DarTropasPuestos().DarNumElementos(), 2);
    const prueba::TBytesArchivo bytes = Guardar(&distribucion);
    // The record ends with the last troop post's index and the redo byte.
    const size_t indice = bytes.size() - 5;
    // After a full planning the list of posts is empty, so its count at byte 0 is followed
    // directly by the count of places at byte 4. The village has three posts, so the valid indices
    // are 0 to 2: 3 is the first one outside, and 0xFFFFFFFF reads as -1.
    struct TCaso {
        const char* nombre;
        size_t posicion;
        uint32_t valor;
    } casos[] = {
        {"posts beyond the bytes left", 0, 1000},
        {"placements beyond the bytes left", 4, 0x10000000u},
        {"a troop post outside the posts", indice, 3},
        {"a negative troop post", indice, 0xFFFFFFFFu},
    };
    for (const TCaso& caso : casos) {
        prueba::TBytesArchivo danyados = bytes;
        Poner32(&danyados, caso.posicion, caso.valor);
        // A new object for each case, so that a failed load can't affect the next one.
        CDistribucionPueblo leida;
        leida.Enlazar(&gestor, grupos.back().get(), cerebro, pueblo->DarHandle(), -1);
        EXPECT_EQ(Cargar(&leida, danyados), 1) << caso.nombre;
    }
    CDistribucionPueblo leida;
    leida.Enlazar(&gestor, grupos.back().get(), cerebro, pueblo->DarHandle(), -1);
    // Six bytes fewer take the redo byte, the last index and one byte before it, so the data runs
    // out inside the last troop post.
    EXPECT_EQ(Cargar(&leida, prueba::TBytesArchivo(bytes.begin(), bytes.end() - 6)), 1);
    // The object whose load has just failed then takes the full record and saves it back
    // unchanged, so nothing of the cut one stays in it.
    ASSERT_EQ(Cargar(&leida, bytes), 0);
    EXPECT_EQ(Guardar(&leida), bytes);
}

}  // namespace
