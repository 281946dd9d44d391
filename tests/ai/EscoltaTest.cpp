// The escort of a computer player's troop: its guard recruited from the free troops, laid out on
// four sides and two rings at distances the troops' real boxes give, and the escort's states:
// guarding, defending against threats, returning to the route, and its end when the escorted
// troop is lost.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "ai/analysis/ConsultasTropa.h"
#include "ai/analysis/ListasTropas.h"
#include "ai/groups/Escolta.h"
#include "ai/tactics/CreacionTacticas.h"
#include "ai/tactics/CreadoresTacticas.h"
#include "ai/tactics/TacticaEscoltar.h"
#include "base/Geometria.h"
#include "ai/strategies/GestorTropasIA.h"
#include "combat/ComportamientoTropa.h"
#include "defs/DefFormacion.h"
#include "movement/FilaFormacion.h"
#include "tests/ai/BatallonPrueba.h"
#include "tests/ai/TropasIAPrueba.h"
#include "tests/ai/ValoresScriptPrueba.h"
#include "tests/map/ContextoGrabador.h"
#include "troops/CerebroTropa.h"

namespace {

constexpr float kCentroX = 32.0f;
constexpr float kCentroZ = 32.0f;

struct TCaja {
    float minX, maxX, minZ, maxZ;
};

// Every formation slot of the troop's rows spread over the box's corners, so its extent is the
// box.
void PonerCaja(CTropa* tropa, const TCaja& caja) {
    const TVector2D esquinas[4] = {{caja.minX, caja.minZ}, {caja.maxX, caja.minZ},
                                   {caja.maxX, caja.maxZ}, {caja.minX, caja.maxZ}};
    for (int32_t f = 0; f < tropa->DarNumFilas(); f++) {
        CFilaFormacion* fila = tropa->DarFila(f);
        for (int32_t i = 0; fila && i < fila->DarNumPosiciones(); i++) {
            fila->DarDesplazamientos()[i] = esquinas[i % 4];
        }
    }
}

}  // namespace

class EscoltaTest : public BatallonPrueba {
protected:
    void SetUp() override {
        BatallonPrueba::SetUp();
        // The sample Romans have no pikemen: their legionaries stand in for them here.
        PonerEnGrupoTipoTropa(cerebro->DarDefTipoTropa(), "PIQUEROS", "LEGIONARIO");
    }
    void TearDown() override {
        escolta.reset();
        std::remove(ruta.c_str());
        BatallonPrueba::TearDown();
    }

    // The escorted troop, light infantry in the middle of the map, on a route eastwards that
    // runs desvio cells north of it and joins it 2 cells ahead.
    CTropa* Escoltado(float desvio = 0.0f) {
        const float x = kCentroX;
        const float z = kCentroZ;
        return EscoltadoEnRuta({CrearVector2D(x - 20.0f, z + desvio),
                                CrearVector2D(x + 2.0f, z + desvio),
                                CrearVector2D(x + 30.0f, z + desvio)});
    }
    // The same troop on a route of these points, followed from the second on.
    CTropa* EscoltadoEnRuta(const std::vector<TVector2D>& puntos) {
        CTropa* tropa = Tropa(roma, "VELITE", kCentroX, kCentroZ, 12);
        CRuta* camino = RutaMision(7, puntos);
        if (tropa && camino) {
            EXPECT_EQ(tropa->DarCerebro()->SeguirRuta(camino, 1, -1.0f, nullptr, nullptr,
                                                       nullptr, 0, nullptr),
                      0);
        }
        return tropa;
    }
    // n troops of 12 of the unit type on a row to the south-west, nearest first.
    std::vector<CTropa*> Fila(const char* tipo, int n, float z) {
        std::vector<CTropa*> tropas;
        for (int i = 0; i < n; i++) {
            tropas.push_back(Tropa(roma, tipo, 10.0f + 4.0f * float(i), z, 12));
        }
        return tropas;
    }
    std::vector<CTropa*> Arqueros(int n) { return Fila("SAGITARIO", n, 6.0f); }
    std::vector<CTropa*> Piqueros(int n) { return Fila("LEGIONARIO", n, 16.0f); }

    // A started escort of the troop, its guard recruited.
    CEscolta* Escoltar(const CTropa* escoltado) {
        escolta = std::make_unique<CEscolta>();
        EXPECT_EQ(escolta->Init(&mundo), 0);
        escolta->PonerIdEscoltado(escoltado->DarHandle());
        EXPECT_EQ(escolta->PonerCerebro(cerebro), 0);
        // The new troops settle into their formations first.
        for (int i = 0; i < 200 && !EstaTropaLibre(escoltado); i++) {
            mundo.Actualizar();
        }
        EXPECT_TRUE(EstaTropaLibre(escoltado));
        return escolta.get();
    }
    // n ticks: the world, then the escort.
    void Ticks(int n) {
        for (int i = 0; i < n; i++) {
            mundo.Actualizar();
            escolta->Actualizar();
        }
    }
    template <class Condicion>
    bool TicksHasta(Condicion condicion, int maxTicks) {
        for (int i = 0; i < maxTicks && !condicion(); i++) {
            Ticks(1);
        }
        return condicion();
    }

    const CGrupoEscolta& Grupo() const { return escolta->DarGrupo(); }
    CTropa* TropaGuardia(int32_t i) const {
        return Grupo().DarTropa(*Grupo().DarGuardia(i));
    }
    std::vector<int32_t> IdsGuardias() const {
        std::vector<int32_t> ids;
        for (int32_t i = 0; i < Grupo().DarNumGuardias(); i++) {
            ids.push_back(Grupo().DarGuardia(i)->idTropa);
        }
        return ids;
    }
    // How far the guard stands from where its slot lies now around the escorted troop.
    float DistanciaAPuesto(int32_t i, const CTropa& escoltado) const {
        const TGuardiaEscolta* guardia = Grupo().DarGuardia(i);
        const TPuestoEscolta* puesto =
            escolta->DarColocacion().DarPuesto(guardia->lado, guardia->anillo);
        const TVector2D local = puesto->direccionLocal.Escalar(puesto->distancia);
        const TVector2D objetivo =
            escoltado.DarPosicion2D().Sumar(local.Rotar(escoltado.DarAngulo()));
        return std::sqrt(DistanciaPlano2(TropaGuardia(i)->DarPosicion2D(), objetivo));
    }
    bool TodosColocados() const {
        return Grupo().DarNumGuardias() > 0 && !Grupo().HayGuardiaSinColocar();
    }
    // The escorted troop given the route, and the ticks until its escort marches with it.
    bool MarcharPor(CTropa* escoltado, CRuta* camino) {
        return escoltado->DarCerebro()->SeguirRuta(camino, 1, -1.0f, nullptr, nullptr, nullptr, 0,
                                                   nullptr) == 0 &&
               TicksHasta(
                   [&] {
                       return escolta->DarSeguidor().DarEstado() == ST_SEGUIDOR_SIGUIENDO_ESCOLTA;
                   },
                   900);
    }

    // The escort's record through the file, and a load of the given bytes into a new escort.
    prueba::TBytesArchivo Guardar(CEscoltaBase* registro) {
        CContextoSerializacion contexto;
        contexto.PonerCerebroIA(cerebro);
        EXPECT_EQ(prueba::Pasar(ruta, true,
                                [&](CArchivo* a) { return registro->Serializar(a, &contexto); }),
                  0);
        return prueba::Leer(ruta);
    }
    int Cargar(CEscoltaBase* registro, const prueba::TBytesArchivo& bytes) {
        prueba::Escribir(ruta, bytes);
        CContextoSerializacion contexto;
        contexto.PonerCerebroIA(cerebro);
        return prueba::Pasar(ruta, false,
                             [&](CArchivo* a) { return registro->Serializar(a, &contexto); });
    }

    std::unique_ptr<CEscolta> escolta;
    std::string ruta = prueba::RutaTemporal("escolta", "registro");
};

// --- the guard group ---

TEST_F(EscoltaTest, RecruitsTheNearestFourArcherAndFourPikemenTroopsAndHandsTheEscortedBack) {
    const std::vector<CTropa*> arqueros = Arqueros(5);
    const std::vector<CTropa*> piqueros = Piqueros(5);
    // The escorted troop is a pikeman itself, the manager's nearest offer.
    CTropa* escoltado = Tropa(roma, "LEGIONARIO", kCentroX, kCentroZ, 12);
    ASSERT_NE(escoltado, nullptr);
    CGestorTropasIA* gestor = cerebro->DarGestorTropas();
    ASSERT_TRUE(gestor->EstaAsignada(escoltado->DarHandle()));
    Escoltar(escoltado);

    std::vector<int32_t> esperadas;
    for (int i = 4; i >= 1; i--) {
        esperadas.push_back(arqueros[size_t(i)]->DarHandle());
    }
    for (int i = 4; i >= 1; i--) {
        esperadas.push_back(piqueros[size_t(i)]->DarHandle());
    }
    EXPECT_EQ(IdsGuardias(), esperadas);
    EXPECT_EQ(Grupo().DarReclutados(ROL_ESCOLTA_ARQUEROS), 4);
    EXPECT_EQ(Grupo().DarReclutados(ROL_ESCOLTA_PIQUEROS), 4);
    for (int32_t i = 0; i < Grupo().DarNumGuardias(); i++) {
        const TGuardiaEscolta* guardia = Grupo().DarGuardia(i);
        EXPECT_EQ(guardia->rol, i < 4 ? ROL_ESCOLTA_ARQUEROS : ROL_ESCOLTA_PIQUEROS) << i;
        EXPECT_EQ(TropaGuardia(i)->DarReceptor(), &Grupo()) << i;
        EXPECT_FALSE(gestor->EstaAsignada(guardia->idTropa)) << i;
        EXPECT_EQ(TropaGuardia(i)->DarCerebro()->DarFlags() &
                      (CEREBRO_OFENSIVO | CEREBRO_DEFENSIVO),
                  0u)
            << i;
    }
    EXPECT_TRUE(gestor->EstaAsignada(escoltado->DarHandle()));
    EXPECT_EQ(gestor->DarObjetivoDeTropa(escoltado->DarHandle()), nullptr);
    EXPECT_EQ(escoltado->DarReceptor(), &Grupo());
    EXPECT_TRUE(escoltado->DarCerebro()->EstaDetenido());
    EXPECT_TRUE(escoltado->DarCerebro()->DarAproximando());

    // The troops no longer call a guard group that is gone.
    const int32_t primera = esperadas[0];
    escolta.reset();
    EXPECT_EQ(DarTropa(&mundo, primera)->DarReceptor(), nullptr);
}

TEST_F(EscoltaTest, AnEscortNeedsAWorldABrainAndALiveEscortedTroop) {
    CEscolta sinMundo;
    EXPECT_EQ(sinMundo.Init(nullptr), 1);
    EXPECT_FALSE(sinMundo.EstaActiva());

    CEscolta escoltaMuerta;
    ASSERT_EQ(escoltaMuerta.Init(&mundo), 0);
    EXPECT_EQ(escoltaMuerta.GetTipo(), kTipoEscolta);
    EXPECT_EQ(escoltaMuerta.DarEstado(), ST_ESCOLTA_CUSTODIANDO);
    EXPECT_EQ(escoltaMuerta.PonerCerebro(nullptr), 1);
    escoltaMuerta.PonerIdEscoltado(4242);
    EXPECT_EQ(escoltaMuerta.PonerCerebro(cerebro), 1);

    EXPECT_NE(std::unique_ptr<CEscoltaBase>(CrearEscolta(kTipoEscolta)), nullptr);
    EXPECT_EQ(CrearEscolta(2), nullptr);
    EXPECT_EQ(CrearEscolta(0), nullptr);
}

// --- the placement ---

TEST_F(EscoltaTest, SlotsLieAsFarOutAsTheBoxesOfTheTroopsBetweenNeed) {
    Arqueros(4);
    const std::vector<CTropa*> piqueros = Piqueros(4);
    CTropa* escoltado = Escoltado();
    ASSERT_NE(escoltado, nullptr);
    Escoltar(escoltado);
    PonerCaja(escoltado, {-2.0f, 2.0f, -1.0f, 1.0f});
    for (CTropa* piquero : piqueros) {
        PonerCaja(piquero, {-1.0f, 1.0f, -1.5f, 1.5f});
    }
    // No world step, so the boxes stay: the first update lays the guard out.
    escolta->Actualizar();
    ASSERT_TRUE(TodosColocados());
    const CColocacionEscolta& colocacion = escolta->DarColocacion();
    // The outer ring adds the pikeman's box (2 + 1 across, 3 along) and the archer's own depth.
    const auto fondo = [&](int32_t lado) {
        const TPuestoEscolta* puesto = colocacion.DarPuesto(lado, 1);
        const TExtensionTropa caja =
            DarExtensionTropa(puesto ? DarTropa(&mundo, puesto->idGuardia) : nullptr);
        const float fondos[] = {caja.minX, caja.maxX, caja.minZ, caja.maxZ};
        return std::fabs(fondos[lado]);
    };
    const struct {
        int32_t lado;
        int32_t anillo;
        float distancia;
    } casos[] = {
        // |max x| 2 + 1 + 0.54 + the pikeman's |min x| 1.
        {0, 0, 4.54f},
        {1, 0, 4.54f},
        {2, 0, 1.0f + 0.54f + 1.5f},
        {3, 0, 1.0f + 0.54f + 1.5f},
        {0, 1, 3.54f + 3.0f + 0.54f + fondo(0)},
        {1, 1, 3.54f + 3.0f + 0.54f + fondo(1)},
        {2, 1, 1.54f + 3.0f + 0.54f + fondo(2)},
        {3, 1, 1.54f + 3.0f + 0.54f + fondo(3)},
    };
    const TVector2D centro = escoltado->DarPosicion2D();
    const float h = escoltado->DarAngulo();
    float mayor = -1.0f;
    for (const auto& caso : casos) {
        const TPuestoEscolta* puesto = colocacion.DarPuesto(caso.lado, caso.anillo);
        ASSERT_NE(puesto, nullptr) << caso.lado << "," << caso.anillo;
        EXPECT_NEAR(puesto->distancia, caso.distancia, 1e-4f) << caso.lado << "," << caso.anillo;
        const TVector2D direccion = puesto->direccionLocal.Rotar(h);
        EXPECT_NEAR(puesto->posicion.x, centro.x + direccion.x * caso.distancia, 1e-3f);
        EXPECT_NEAR(puesto->posicion.z, centro.z + direccion.z * caso.distancia, 1e-3f);
        mayor = std::max(mayor, caso.distancia);
    }
    EXPECT_NEAR(colocacion.DarDistanciaMaxima(), mayor, 1e-4f);
    const TPuestoEscolta* frente = colocacion.DarPuesto(0, 1);
    const float alcance =
        frente->distancia + DarExtensionTropa(DarTropa(&mundo, frente->idGuardia)).maxX + 1.0f;
    EXPECT_NEAR(colocacion.DarRadio(), alcance, 1e-4f);
    // Every guard is on its way to its slot.
    EXPECT_EQ(escolta->DarSeguidor().DarEstado(), ST_SEGUIDOR_POSICIONANDOSE);
}

TEST_F(EscoltaTest, WithThreePikemenTheLastInnerSlotStaysEmpty) {
    Arqueros(4);
    const std::vector<CTropa*> piqueros = Piqueros(3);
    CTropa* escoltado = Escoltado();
    Escoltar(escoltado);
    PonerCaja(escoltado, {-2.0f, 2.0f, -1.0f, 1.0f});
    for (CTropa* piquero : piqueros) {
        PonerCaja(piquero, {-1.0f, 1.0f, -1.5f, 1.5f});
    }
    escolta->Actualizar();
    const CColocacionEscolta& colocacion = escolta->DarColocacion();
    EXPECT_EQ(colocacion.DarPuesto(3, 0), nullptr);
    const TPuestoEscolta* arquero = colocacion.DarPuesto(3, 1);
    ASSERT_NE(arquero, nullptr);
    // Only the escorted troop's box lies between: |min z| 1 + 0.54 + the archer's |max z|.
    const TExtensionTropa caja = DarExtensionTropa(DarTropa(&mundo, arquero->idGuardia));
    EXPECT_NEAR(arquero->distancia, 1.54f + std::fabs(caja.maxZ), 1e-4f);
    EXPECT_EQ(colocacion.DarPuestoExterior(3), arquero);
}

TEST_F(EscoltaTest, AGuardWhoseWayToItsSlotCrossesAForestStopsAtTheLastReachablePoint) {
    Arqueros(4);
    Piqueros(4);
    CTropa* escoltado = Escoltado();
    Escoltar(escoltado);
    // Closed forest from 3 cells ahead of the escorted troop (heading 0: towards +x).
    for (int z = 0; z < kLado; z++) {
        for (int x = int(kCentroX) + 3; x < int(kCentroX) + 12; x++) {
            for (uint32_t& palabra : mundo.DarMapa().DarCasilla(x, z).palabra) {
                palabra = PonerTipoTerreno(palabra, BOSQUE_CERRADO);
            }
        }
    }
    escolta->Actualizar();
    const TPuestoEscolta* frente = escolta->DarColocacion().DarPuesto(0, 0);
    ASSERT_NE(frente, nullptr);
    EXPECT_GT(frente->distancia, 3.0f);
    EXPECT_LE(frente->posicion.x, kCentroX + 3.0f);
    EXPECT_GT(frente->posicion.x, kCentroX);
    EXPECT_NEAR(frente->posicion.z, kCentroZ, 1.0f);
    // The flanks run along the forest's edge and reach their slots.
    const TPuestoEscolta* flanco = escolta->DarColocacion().DarPuesto(2, 0);
    EXPECT_NEAR(flanco->posicion.z, kCentroZ + flanco->distancia, 1e-3f);
}

TEST_F(EscoltaTest, ALostGuardLeavesItsPlaceToTheLastRecordWhichIsPlacedAgainThatTick) {
    // Three guards, so that the middle one can be lost and the last moved into its place.
    Piqueros(3);
    CTropa* escoltado = Escoltado();
    Escoltar(escoltado);
    escolta->Actualizar();
    ASSERT_TRUE(TodosColocados());
    const std::vector<int32_t> antes = IdsGuardias();
    ASSERT_EQ(antes.size(), 3u);
    // Lost once the guard stands on its slot (a troop removed on its way keeps its path's
    // sections).
    ASSERT_TRUE(TicksHasta(
        [&] { return escolta->DarSeguidor().DarEstado() == ST_SEGUIDOR_SIGUIENDO_ESCOLTA; }, 600));
    mundo.DestruirTropa(DarTropa(&mundo, antes[1]));
    escolta->Actualizar();
    EXPECT_EQ(IdsGuardias(), (std::vector<int32_t>{antes[0], antes[2]}));
    EXPECT_TRUE(TodosColocados());
    const TGuardiaEscolta* movido = Grupo().DarGuardia(1);
    const TPuestoEscolta* puesto = escolta->DarColocacion().DarPuesto(movido->lado, movido->anillo);
    ASSERT_NE(puesto, nullptr);
    EXPECT_EQ(puesto->idGuardia, antes[2]);
    EXPECT_EQ(escolta->DarEstado(), ST_ESCOLTA_CUSTODIANDO);
}

TEST_F(EscoltaTest, OnceEveryGuardStandsOnItsSlotTheEscortedTroopMarchesAtTheGuardsSpeed) {
    // The inner ring alone is enough to start the march.
    Piqueros(4);
    CTropa* escoltado = Escoltado();
    Escoltar(escoltado);
    escolta->Actualizar();
    ASSERT_EQ(escolta->DarSeguidor().DarEstado(), ST_SEGUIDOR_POSICIONANDOSE);
    EXPECT_TRUE(escoltado->DarCerebro()->EstaDetenido());
    ASSERT_TRUE(TicksHasta(
        [&] { return escolta->DarSeguidor().DarEstado() == ST_SEGUIDOR_SIGUIENDO_ESCOLTA; }, 600));
    EXPECT_FALSE(escoltado->DarCerebro()->EstaDetenido());
    const float velocidad = Grupo().DarGuardia(0)->velocidadBase;
    for (int32_t i = 0; i < Grupo().DarNumGuardias(); i++) {
        const TGuardiaEscolta* guardia = Grupo().DarGuardia(i);
        EXPECT_EQ(guardia->velocidadBase, velocidad) << i;
        EXPECT_EQ(guardia->velocidadActual, velocidad) << i;
        EXPECT_LE(DistanciaPlano2(TropaGuardia(i)->DarPosicion2D(),
                                  CrearVector2D(guardia->destino[0], guardia->destino[1])),
                  0.0001f)
            << i;
    }
}

// A troop escorted while it stands without a route keeps its guard formed round it and stays
// halted; the route it is given later walks it to the route's start, where the guard is laid out
// again before the march starts.
TEST_F(EscoltaTest, ATroopWithoutARouteWaitsInsideItsGuardAndMarchesOnlyFromItsRoutesStart) {
    Piqueros(4);
    CTropa* escoltado = Tropa(roma, "VELITE", kCentroX, kCentroZ, 12);
    ASSERT_NE(escoltado, nullptr);
    Escoltar(escoltado);
    const TVector2D parado = escoltado->DarPosicion2D();
    Ticks(300);
    ASSERT_TRUE(TodosColocados());
    EXPECT_EQ(escolta->DarSeguidor().DarEstado(), ST_SEGUIDOR_POSICIONANDOSE);
    EXPECT_TRUE(escoltado->DarCerebro()->EstaDetenido());
    EXPECT_LT(DistanciaPlano2(escoltado->DarPosicion2D(), parado), 1e-6f);

    // The route starts 6 cells south of the troop and runs east.
    const TVector2D inicio = CrearVector2D(kCentroX, kCentroZ - 6.0f);
    CRuta* camino = RutaMision(7, {inicio, CrearVector2D(kCentroX + 30.0f, kCentroZ - 6.0f)});
    ASSERT_NE(camino, nullptr);
    ASSERT_TRUE(MarcharPor(escoltado, camino));
    // The march starts at the route's start, every guard on its slot laid out there.
    EXPECT_LT(DistanciaPlano2(escoltado->DarPosicion2D(), inicio), 1.0f);
    for (int32_t i = 0; i < Grupo().DarNumGuardias(); i++) {
        EXPECT_LT(DistanciaAPuesto(i, *escoltado), 0.1f) << i;
    }
}

// A troop that joins its route between two nodes faces the node it enters by, here back along the
// road: it goes on to that node and turns to the road beyond, and only there is its guard laid
// out, so that the march does not start by turning about with the guard on the wrong sides.
TEST_F(EscoltaTest, ATroopJoiningItsRoutePastItsEntryNodeMarchesFromThatNodeWithItsGuard) {
    Piqueros(4);
    CTropa* escoltado = Tropa(roma, "VELITE", kCentroX, kCentroZ, 12);
    ASSERT_NE(escoltado, nullptr);
    Escoltar(escoltado);
    ASSERT_TRUE(TicksHasta([&] { return TodosColocados(); }, 300));

    // The road runs north 6 cells east of the troop; its nearest node lies 2 cells south of the
    // point the troop joins it at.
    const TVector2D entrada = CrearVector2D(kCentroX + 6.0f, kCentroZ - 2.0f);
    CRuta* camino = RutaMision(7, {CrearVector2D(kCentroX + 6.0f, kCentroZ - 20.0f), entrada,
                                   CrearVector2D(kCentroX + 6.0f, kCentroZ + 30.0f)});
    ASSERT_NE(camino, nullptr);
    ASSERT_TRUE(MarcharPor(escoltado, camino));
    EXPECT_LT(DistanciaPlano2(escoltado->DarPosicion2D(), entrada), 0.01f);
    EXPECT_GT(std::sin(escoltado->DarAngulo()), 0.99f) << "faces north along the road";
    std::vector<float> peor(size_t(Grupo().DarNumGuardias()), 0.0f);
    const bool llegado = TicksHasta(
        [&] {
            for (int32_t i = 0; i < Grupo().DarNumGuardias(); i++) {
                peor[size_t(i)] = std::max(peor[size_t(i)], DistanciaAPuesto(i, *escoltado));
            }
            return escoltado->DarPosicion2D().z >= entrada.z + 15.0f;
        },
        900);
    ASSERT_TRUE(llegado) << "at " << escoltado->DarPosicion2D().z;
    for (int32_t i = 0; i < Grupo().DarNumGuardias(); i++) {
        EXPECT_LE(peor[size_t(i)], 0.5f) << "guard " << i;
    }
}

TEST_F(EscoltaTest, OnTheMarchEveryNewPathIsTakenUpAndNoGuardRunsPastItsSpeedCap) {
    Piqueros(4);
    CTropa* escoltado = Escoltado();
    Escoltar(escoltado);
    ASSERT_TRUE(TicksHasta(
        [&] { return escolta->DarSeguidor().DarEstado() == ST_SEGUIDOR_SIGUIENDO_ESCOLTA; }, 600));
    for (int tick = 0; tick < 120; tick++) {
        Ticks(1);
        EXPECT_EQ(escoltado->DarMovimiento()->DarFlags() & FLAG_MOVIMIENTO_CAMINO_PLANIFICADO, 0u)
            << "tick " << tick;
        // A guard speeds up no more than 0.024 over the base; one ahead of its place may slow
        // down to a halt.
        for (int32_t i = 0; i < Grupo().DarNumGuardias(); i++) {
            const TGuardiaEscolta* guardia = Grupo().DarGuardia(i);
            EXPECT_LE(guardia->velocidadActual - guardia->velocidadBase,
                      kDesvioVelocidadGuardia + 1e-6f)
                << "tick " << tick << " guard " << i;
            EXPECT_GE(guardia->velocidadActual, 0.0f) << "tick " << tick << " guard " << i;
        }
    }
}

TEST_F(EscoltaTest, OnALongRouteEveryGuardMarchesOnItsSlotBesideTheEscortedTroop) {
    Arqueros(4);
    Piqueros(4);
    // The route runs 30 cells east of the troop.
    CTropa* escoltado = Escoltado();
    Escoltar(escoltado);
    ASSERT_EQ(Grupo().DarNumGuardias(), 8);
    ASSERT_TRUE(TicksHasta(
        [&] { return escolta->DarSeguidor().DarEstado() == ST_SEGUIDOR_SIGUIENDO_ESCOLTA; }, 600));
    const TVector2D salida = escoltado->DarPosicion2D();
    const auto recorrido = [&] { return escoltado->DarPosicion2D().x - salida.x; };
    const auto desvio = [&](int32_t i) { return DistanciaAPuesto(i, *escoltado); };
    float peor = 0.0f;
    const bool llegado = TicksHasta(
        [&] {
            // Once the guard has formed up on the way, no guard strays from its slot.
            for (int32_t i = 0; recorrido() > 8.0f && i < Grupo().DarNumGuardias(); i++) {
                peor = std::max(peor, desvio(i));
            }
            return recorrido() >= 25.0f;
        },
        1200);
    ASSERT_TRUE(llegado) << "walked " << recorrido();
    EXPECT_EQ(escolta->DarEstado(), ST_ESCOLTA_CUSTODIANDO);
    EXPECT_LE(peor, 2.5f);
    for (int32_t i = 0; i < Grupo().DarNumGuardias(); i++) {
        EXPECT_LE(desvio(i), 0.25f) << "guard " << i;
    }
}

TEST_F(EscoltaTest, RoundARouteCornerEveryGuardKeepsNearItsSlot) {
    Arqueros(4);
    Piqueros(4);
    // East 12 cells past the troop, then a quarter turn to the north for 20.
    const float esquinaX = kCentroX + 12.0f;
    CTropa* escoltado = EscoltadoEnRuta({CrearVector2D(kCentroX - 20.0f, kCentroZ),
                                         CrearVector2D(kCentroX + 2.0f, kCentroZ),
                                         CrearVector2D(esquinaX, kCentroZ),
                                         CrearVector2D(esquinaX, kCentroZ + 20.0f)});
    Escoltar(escoltado);
    ASSERT_EQ(Grupo().DarNumGuardias(), 8);
    ASSERT_TRUE(TicksHasta(
        [&] { return escolta->DarSeguidor().DarEstado() == ST_SEGUIDOR_SIGUIENDO_ESCOLTA; }, 600));
    std::vector<float> peor(size_t(Grupo().DarNumGuardias()), 0.0f);
    const bool doblado = TicksHasta(
        [&] {
            for (int32_t i = 0; i < Grupo().DarNumGuardias(); i++) {
                peor[size_t(i)] = std::max(peor[size_t(i)], DistanciaAPuesto(i, *escoltado));
            }
            return escoltado->DarPosicion2D().z >= kCentroZ + 18.0f;
        },
        1500);
    ASSERT_TRUE(doblado) << "at " << escoltado->DarPosicion2D().x << ", "
                         << escoltado->DarPosicion2D().z;
    EXPECT_EQ(escolta->DarEstado(), ST_ESCOLTA_CUSTODIANDO);
    for (int32_t i = 0; i < Grupo().DarNumGuardias(); i++) {
        EXPECT_LE(peor[size_t(i)], 3.0f) << "guard " << i;
        EXPECT_LE(DistanciaAPuesto(i, *escoltado), 0.5f) << "guard " << i;
    }
}

// A cart whose road starts the given cells from the map's west edge, runs east and bends north-east
// 9 cells on: the rear slots lie off the map, so the rear guards are laid out cut short close
// behind the cart. They keep their slots' distances and wait while the cart draws away, so that
// they come to their turn with it instead of sweeping it ahead of time.
class EscoltaBordeTest : public EscoltaTest, public testing::WithParamInterface<float> {};

TEST_P(EscoltaBordeTest, TheRearGuardFallsBackToItsSlotDistanceBehindTheCart) {
    // Cells the cart marches with its guard before the rear guard is measured.
    constexpr float kMarcha = 20.0f;
    const float x = GetParam();
    Arqueros(4);
    Piqueros(4);
    // The cart stands a cell short of the road's start, which it walks to before it sets off.
    CTropa* carro = Tropa(roma, "CARRO", x - 1.0f, kCentroZ, 3, "DOTACION_CARRO");
    ASSERT_NE(carro, nullptr);
    Escoltar(carro);
    ASSERT_EQ(Grupo().DarNumGuardias(), 8);
    CRuta* camino = RutaMision(7, {CrearVector2D(x, kCentroZ), CrearVector2D(x + 9.0f, kCentroZ),
                                   CrearVector2D(x + 26.0f, kCentroZ + 10.0f),
                                   CrearVector2D(x + 43.0f, kCentroZ + 20.0f)});
    ASSERT_NE(camino, nullptr);
    ASSERT_TRUE(MarcharPor(carro, camino));
    ASSERT_LT(DistanciaPlano2(carro->DarPosicion2D(), CrearVector2D(x, kCentroZ)), 0.01f);
    const auto puestoDe = [&](const TGuardiaEscolta& guardia) {
        return escolta->DarColocacion().DarPuesto(guardia.lado, guardia.anillo);
    };
    for (int32_t i = 0; i < Grupo().DarNumGuardias(); i++) {
        const TGuardiaEscolta* guardia = Grupo().DarGuardia(i);
        const TPuestoEscolta* puesto = puestoDe(*guardia);
        ASSERT_NE(puesto, nullptr);
        if (guardia->lado == 1 && guardia->rol == ROL_ESCOLTA_ARQUEROS) {
            EXPECT_LT(puesto->posicion.Diferencia(carro->DarPosicion2D()).Modulo(),
                      puesto->distancia - 1.0f)
                << "the archer's slot was cut short at the edge";
        }
    }
    float recorrido = 0.0f;
    TVector2D antes = carro->DarPosicion2D();
    ASSERT_TRUE(TicksHasta(
        [&] {
            recorrido += std::sqrt(DistanciaPlano2(antes, carro->DarPosicion2D()));
            antes = carro->DarPosicion2D();
            return recorrido >= kMarcha;
        },
        1500))
        << "walked " << recorrido;
    int32_t detras = 0;
    for (int32_t i = 0; i < Grupo().DarNumGuardias(); i++) {
        const TGuardiaEscolta* guardia = Grupo().DarGuardia(i);
        if (guardia->lado != 1) {
            continue;
        }
        detras++;
        const TVector2D d = TropaGuardia(i)->DarPosicion2D().Diferencia(carro->DarPosicion2D());
        EXPECT_NEAR(d.Modulo(), puestoDe(*guardia)->distancia, 1.0f) << "guard " << i;
        EXPECT_LT(d.Rotar(-carro->DarAngulo()).x, 0.0f) << "behind the cart, guard " << i;
    }
    EXPECT_EQ(detras, 2) << "a pikeman and an archer";
}

INSTANTIATE_TEST_SUITE_P(CellsFromTheEdge, EscoltaBordeTest, testing::Values(2.0f, 4.0f, 6.0f));

// --- the escort's states ---

TEST_F(EscoltaTest, TheStatesAreNamedAsTheDebugViewShowsThem) {
    const struct {
        int32_t estado;
        const char* nombre;
    } casos[] = {
        {ST_ESCOLTA_UNDEFINED, "ST_UNDEFINED"},
        {ST_ESCOLTA_DESTRUIDO, "ST_DESTRUIDO"},
        {ST_ESCOLTA_CUSTODIANDO, "ST_CUSTODIANDO"},
        {ST_ESCOLTA_DEFENDIENDO_DE_LEJOS, "ST_DEFENDIENDO_DE_LEJOS"},
        {ST_ESCOLTA_DEFENDIENDO_DE_CERCA, "ST_DEFENDIENDE_DE_CERCA"},
        {5, "NO DEFINIDO"},
        {-1, "NO DEFINIDO"},
    };
    class CEscoltaEnEstado : public CEscolta {
    public:
        void Poner(int32_t nuevo) { estado = nuevo; }
    };
    for (const auto& caso : casos) {
        CEscoltaEnEstado enEstado;
        enEstado.Poner(caso.estado);
        EXPECT_STREQ(enEstado.DarNombreEstado(), caso.nombre) << caso.estado;
    }
}

TEST_F(EscoltaTest, ThreatsAreKeptInOrderAndARemovalMovesTheLastLiveOneIn) {
    CEscolta lista;
    ASSERT_EQ(lista.Init(&mundo), 0);
    for (int32_t id : {10, 11, 12, 13}) {
        lista.AnyadirAmenaza(id, 30);
    }
    lista.QuitarAmenaza(-1);
    lista.QuitarAmenaza(11);
    ASSERT_EQ(lista.DarNumAmenazas(), 3);
    EXPECT_EQ(lista.DarAmenaza(0).idTropa, 10);
    EXPECT_EQ(lista.DarAmenaza(1).idTropa, 13);
    EXPECT_EQ(lista.DarAmenaza(2).idTropa, 12);
    EXPECT_FALSE(lista.EsAmenaza(11));
    EXPECT_FALSE(lista.EsAmenaza(-1));
    // The freed entry behind the live ones is written over by the next threat.
    lista.AnyadirAmenaza(14, 5);
    EXPECT_EQ(lista.DarAmenaza(3).idTropa, 14);
    EXPECT_EQ(lista.DarAmenaza(3).cuenta, 5);
}

TEST_F(EscoltaTest, AThreatThatStopsFightingAndLeavesSightStaysListedThirtyTicks) {
    Arqueros(4);
    Piqueros(4);
    CTropa* escoltado = Escoltado();
    Escoltar(escoltado);
    CTropa* lejana = Germana(2.0f, 60.0f);
    ASSERT_GT(DistanciaTropas(lejana, escoltado), float(escoltado->DarRadioVision()));
    escolta->AnyadirAmenaza(lejana->DarHandle(), kCuentaAmenaza);
    for (int i = 0; i < kCuentaAmenaza - 1; i++) {
        escolta->BuscarAmenazas();
    }
    EXPECT_TRUE(escolta->EsAmenaza(lejana->DarHandle()));
    escolta->BuscarAmenazas();
    EXPECT_FALSE(escolta->EsAmenaza(lejana->DarHandle()));
}

class EscoltaDefensaTest : public EscoltaTest {
protected:
    // An escort laid out and on its way, then an enemy inside the escorted troop's sight.
    void SetUp() override {
        EscoltaTest::SetUp();
        Arqueros(4);
        Piqueros(4);
        escoltado = Escoltado(desvioRuta);
        Escoltar(escoltado);
        Ticks(1);
        ASSERT_TRUE(TodosColocados());
        enemiga = Germana(kCentroX + 10.0f, kCentroZ + 6.0f);
        ASSERT_NE(enemiga, nullptr);
        Ticks(1);
    }

    float desvioRuta = 0.0f;
    CTropa* escoltado = nullptr;
    CTropa* enemiga = nullptr;
};

// The same with the escorted troop's route 20 cells north of it.
class EscoltaLejosDeRutaTest : public EscoltaDefensaTest {
protected:
    EscoltaLejosDeRutaTest() { desvioRuta = 20.0f; }
};

TEST_F(EscoltaDefensaTest, AnEnemyInSightStopsTheEscortWhichFacesIt) {
    EXPECT_EQ(escolta->DarEstado(), ST_ESCOLTA_DEFENDIENDO_DE_LEJOS);
    EXPECT_EQ(escolta->DarSeguidor().DarEstado(), ST_SEGUIDOR_INACTIVO);
    ASSERT_GE(escolta->DarNumAmenazas(), 1);
    EXPECT_EQ(escolta->DarAmenaza(0).idTropa, enemiga->DarHandle());
    for (int32_t i = 0; i < Grupo().DarNumGuardias(); i++) {
        const TGuardiaEscolta* guardia = Grupo().DarGuardia(i);
        const CTropa* tropa = TropaGuardia(i);
        EXPECT_FALSE(guardia->colocado) << i;
        EXPECT_EQ(guardia->posicionGuardada[0], tropa->DarPosicion2D().x) << i;
        EXPECT_EQ(guardia->posicionGuardada[1], tropa->DarPosicion2D().z) << i;
        const uint32_t flag =
            guardia->rol == ROL_ESCOLTA_ARQUEROS ? FLAG_PLANTADA : FLAG_ARMAS_LEVANTADAS;
        const CDefFormacion* defensa =
            const_cast<TDefUnidad*>(tropa->DarDefUnidad())->BuscarFormacionConFlags(flag);
        if (defensa) {
            EXPECT_EQ(tropa->DarFormacion(), defensa) << i;
        }
        EXPECT_NE(tropa->DarCerebro()->DarFlags() & CEREBRO_OFENSIVO, 0u) << i;
    }
    // The guards turn to the enemy while the world steps.
    for (int t = 0; t < 40; t++) {
        mundo.Actualizar();
    }
    for (int32_t i = 0; i < Grupo().DarNumGuardias(); i++) {
        const CTropa* tropa = TropaGuardia(i);
        const TVector2D hacia = enemiga->DarPosicion2D().Diferencia(tropa->DarPosicion2D());
        const float rumbo = std::atan2(hacia.z, hacia.x);
        EXPECT_NEAR(std::remainder(tropa->DarAngulo() - rumbo, 6.2831853f), 0.0f, 0.35f) << i;
    }
}

TEST_F(EscoltaDefensaTest, AGuardStillLockedInAnAttackKeepsTheEscortHolding) {
    mundo.DestruirTropa(enemiga);
    CComportamientoTropa* comportamiento = TropaGuardia(0)->DarComportamiento();
    ASSERT_NE(comportamiento, nullptr);
    comportamiento->PonerFlags(comportamiento->DarFlags() | FLAG_COMPORTAMIENTO_TRABADA);
    escolta->Actualizar();
    EXPECT_EQ(escolta->DarNumAmenazas(), 0);
    EXPECT_EQ(escolta->DarEstado(), ST_ESCOLTA_DEFENDIENDO_DE_LEJOS);
    comportamiento->PonerFlags(comportamiento->DarFlags() & ~FLAG_COMPORTAMIENTO_TRABADA);
    escolta->Actualizar();
    EXPECT_EQ(escolta->DarEstado(), ST_ESCOLTA_CUSTODIANDO);
}

TEST_F(EscoltaLejosDeRutaTest, AReturnFarFromTheRouteLeavesTheLayoutToTheHaltedTroop) {
    ASSERT_EQ(escolta->DarEstado(), ST_ESCOLTA_DEFENDIENDO_DE_LEJOS);
    ASSERT_GT(20.0f, 1.5f * escolta->DarColocacion().DarRadio());
    mundo.DestruirTropa(enemiga);
    escolta->Actualizar();
    EXPECT_EQ(escolta->DarEstado(), ST_ESCOLTA_CUSTODIANDO);
    EXPECT_TRUE(Grupo().HayGuardiaSinColocar());
    EXPECT_EQ(escolta->DarSeguidor().DarEstado(), ST_SEGUIDOR_INACTIVO);
    // Laid out once the troop stands halted and idle.
    EXPECT_TRUE(TicksHasta([&] { return TodosColocados(); }, 600));
    EXPECT_TRUE(escoltado->DarCerebro()->EstaDetenido());
    EXPECT_EQ(escolta->DarSeguidor().DarEstado(), ST_SEGUIDOR_POSICIONANDOSE);
}

TEST_F(EscoltaDefensaTest, AReturnNearTheRouteLaysTheGuardOutAtOnce) {
    mundo.DestruirTropa(enemiga);
    escolta->Actualizar();
    EXPECT_EQ(escolta->DarEstado(), ST_ESCOLTA_CUSTODIANDO);
    EXPECT_TRUE(TodosColocados());
    EXPECT_EQ(escolta->DarSeguidor().DarEstado(), ST_SEGUIDOR_POSICIONANDOSE);
}

TEST_F(EscoltaDefensaTest, ALostEscortedTroopReleasesTheGuardsForGood) {
    mundo.DestruirTropa(escoltado);
    escolta->Actualizar();
    EXPECT_EQ(escolta->DarEstado(), ST_ESCOLTA_DESTRUIDO);
    for (int32_t i = 0; i < Grupo().DarNumGuardias(); i++) {
        const CTropa* tropa = TropaGuardia(i);
        EXPECT_NE(tropa->DarFormacion()->flags & FLAG_STANDARD, 0u) << i;
        EXPECT_EQ(tropa->DarCerebro()->DarFlags() & (CEREBRO_OFENSIVO | CEREBRO_DEFENSIVO),
                  CEREBRO_DEFENSIVO)
            << i;
        EXPECT_FALSE(Grupo().DarGuardia(i)->colocado) << i;
    }
    const int32_t amenazas = escolta->DarNumAmenazas();
    const prueba::TBytesArchivo antes = Guardar(escolta.get());
    Ticks(5);
    EXPECT_EQ(escolta->DarEstado(), ST_ESCOLTA_DESTRUIDO);
    EXPECT_EQ(escolta->DarNumAmenazas(), amenazas);
    EXPECT_EQ(Guardar(escolta.get()), antes);
}

TEST_F(EscoltaDefensaTest, TheDebugViewCirclesEachLiveThreatAndTheTroopListEndsWithTheEscorted) {
    CContextoGrabador grabador;
    escolta->DibujarDebug(&grabador);
    const std::vector<CContextoGrabador::TTrazo> circulos = grabador.DeTipo(1);
    ASSERT_EQ(int32_t(circulos.size()), escolta->DarNumAmenazas());
    EXPECT_EQ(circulos[0].a.x, enemiga->DarPosicion3D().x);
    EXPECT_EQ(circulos[0].a.z, enemiga->DarPosicion3D().z);
    EXPECT_EQ(circulos[0].b.x, std::max(enemiga->DarAnchoFormacion(), enemiga->DarFondoFormacion()));
    EXPECT_EQ(circulos[0].color, 0xff00ff7fu);

    CLista<int32_t> tropas;
    tropas.Anyadir(-7);
    EXPECT_EQ(escolta->DarTropas(&tropas), 1 + Grupo().DarNumGuardias() + 1);
    EXPECT_EQ(tropas.DarCabeza()->siguiente->elemento, Grupo().DarGuardia(0)->idTropa);
    EXPECT_EQ(tropas.DarCola()->elemento, escoltado->DarHandle());
}

TEST_F(EscoltaDefensaTest, AReplacedEscortedTroopEndsTheEscortAndItsSuccessorListensToTheGroup) {
    CTropa* sucesora = Tropa(roma, "VELITE", 50.0f, 50.0f, 12);
    ASSERT_EQ(escoltado->DarReceptor(), &Grupo());
    escoltado->DarReceptor()->TropaDerivada(escoltado->DarHandle(), sucesora->DarHandle());
    EXPECT_EQ(sucesora->DarReceptor(), &Grupo());
    escolta->Actualizar();
    EXPECT_EQ(escolta->DarEstado(), ST_ESCOLTA_DESTRUIDO);
}

// --- saving ---

TEST_F(EscoltaDefensaTest, AnEscortMidDefenceSavesLoadsAndSavesTheSameBytes) {
    ASSERT_EQ(escolta->DarEstado(), ST_ESCOLTA_DEFENDIENDO_DE_LEJOS);
    const prueba::TBytesArchivo bytes = Guardar(escolta.get());
    CEscolta leida;
    ASSERT_EQ(Cargar(&leida, bytes), 0);
    EXPECT_TRUE(leida.EstaActiva());
    EXPECT_EQ(leida.DarEstado(), ST_ESCOLTA_DEFENDIENDO_DE_LEJOS);
    EXPECT_EQ(leida.DarNumAmenazas(), escolta->DarNumAmenazas());
    EXPECT_EQ(Guardar(&leida), bytes);
    // The loaded group is the guards' listener now.
    EXPECT_EQ(TropaGuardia(0)->DarReceptor(), &leida.DarGrupo());
}

TEST_F(EscoltaDefensaTest, DamagedRecordsAreRefused) {
    const prueba::TBytesArchivo bytes = Guardar(escolta.get());
    const auto poner32 = [](prueba::TBytesArchivo* b, size_t en, uint32_t valor) {
        for (int i = 0; i < 4; i++) {
            (*b)[en + size_t(i)] = static_cast<uint8_t>(valor >> (8 * i));
        }
    };
    // Offsets: type, state, escorted id, live threats, threat entries (8 bytes each), then the
    // group: kind, escorted id, reference (presence byte and id), guard count, record count,
    // the records (62 bytes each), the recruited counts (4 + 8), the changed flag; then the
    // placement's first slot: presence byte and guard id.
    const size_t entradas = bytes[16] | (size_t(bytes[17]) << 8);
    const size_t grupo = 20 + 8 * entradas;
    const size_t registros = grupo + 4 + 4 + 5 + 4 + 4;
    const size_t colocacion = registros + 62 * size_t(Grupo().DarNumGuardias()) + 12 + 1;
    ASSERT_EQ(bytes[colocacion], 1u);
    const struct {
        const char* caso;
        size_t en;
        uint32_t valor;
    } casos[] = {
        {"an escort type other than 1", 0, 2},
        {"more live threats than entries", 12, 40},
        {"threat entries beyond the bytes left", 16, 0x7fffffff},
        {"an escort kind other than 1", grupo, 2},
        {"guard records beyond the bytes left", registros - 4, 100000},
        {"a slot naming a guard the group lacks", colocacion + 1, 999999},
    };
    for (const auto& caso : casos) {
        prueba::TBytesArchivo danyados = bytes;
        poner32(&danyados, caso.en, caso.valor);
        CEscolta leida;
        EXPECT_EQ(Cargar(&leida, danyados), 1) << caso.caso;
        EXPECT_FALSE(leida.EstaActiva()) << caso.caso;
    }
    CEscolta corta;
    EXPECT_EQ(Cargar(&corta, prueba::TBytesArchivo(bytes.begin(), bytes.begin() + 30)), 1);
}

// --- the escort tactic ---

TEST_F(EscoltaTest, TheEscortTacticRecruitsStepsAndSavesItsEscort) {
    CTropa* escoltado = Escoltado();
    Arqueros(4);
    Piqueros(4);
    CTacticaEscoltar tactica;
    EXPECT_EQ(tactica.Init(&mundo, escoltado, kComposicionPiquerosYArqueros, cerebro), 0);
    ASSERT_NE(tactica.DarEscolta(), nullptr);
    EXPECT_EQ(tactica.DarEscolta()->DarIdEscoltado(), escoltado->DarHandle());
    CLista<int32_t> tropas;
    tactica.GetTropas(&tropas);
    ASSERT_EQ(tropas.DarNumElementos(), 9) << "eight guards, then the escorted troop";
    for (int i = 0; i < 30; i++) {
        mundo.Actualizar();
        tactica.Update();
    }
    EXPECT_EQ(tactica.DarEscolta()->DarEstado(), ST_ESCOLTA_CUSTODIANDO);
    ComprobarIdaYVueltaTactica(&tactica, ruta);
    EXPECT_EQ(tactica.PonerCerebro(nullptr), 1);
}

TEST_F(EscoltaTest, AnEscortTacticOfAnotherKindHasNoEscortAndStepsNothing) {
    CTropa* escoltado = Escoltado();
    Arqueros(4);
    for (int32_t kind : {0, 2, 7, 8}) {
        CTacticaEscoltar tactica;
        EXPECT_EQ(tactica.Init(&mundo, escoltado, kind, cerebro), 0) << kind;
        EXPECT_EQ(tactica.DarEscolta(), nullptr) << kind;
        EXPECT_EQ(tactica.EstaActiva(), kind < 8) << kind;
        tactica.Update();
        CLista<int32_t> tropas;
        tactica.GetTropas(&tropas);
        EXPECT_EQ(tropas.DarNumElementos(), 0) << kind;
        EXPECT_EQ(tactica.PonerCerebro(cerebro), 1) << kind;
    }
}

TEST_F(EscoltaTest, ScriptsNameTheEscortedTroopAndTheComposition) {
    mundo.RegistrarNombreEnte(Escoltado(), "Carro");
    mundo.RegistrarNombreEnte(Germana(40.0f, 40.0f), "Ajeno");
    struct TCaso {
        std::vector<CValorScript> argumentos;
        const char* mensaje;  // null: made
        bool conEscolta;
    };
    const char* invalidos = "Parámetro(s) inválido(s) En la creación de la táctica de escolta";
    const std::vector<TCaso> casos = {
        {{}, invalidos, false},
        {prueba::ValoresScript({"Carro"}), invalidos, false},
        {prueba::ValoresScript({"Nadie", "PIQUEROS_Y_ARQUEROS"}), invalidos, false},
        {prueba::ValoresScript({"Carro", "caballeria"}), invalidos, false},
        {prueba::ValoresScript({"Ajeno", "PIQUEROS_Y_ARQUEROS"}),
         "La tropa a escoltar no pertenece a la civilización de la estrategia", false},
        {prueba::ValoresScript({"Carro", "CABALLERIA"}), nullptr, false},
        {prueba::ValoresScript({"Carro", "PIQUEROS_Y_ARQUEROS"}), nullptr, true},
    };
    for (const TCaso& caso : casos) {
        char error[256] = "";
        std::unique_ptr<CTactica> hecha(
            CrearTacticaPorNombre(cerebro, "tacticaescoltar", caso.argumentos.data(),
                                  int(caso.argumentos.size()), error, sizeof error));
        if (caso.mensaje) {
            EXPECT_EQ(hecha, nullptr);
            EXPECT_STREQ(error, caso.mensaje);
            continue;
        }
        const auto* escoltar = dynamic_cast<const CTacticaEscoltar*>(hecha.get());
        ASSERT_NE(escoltar, nullptr);
        EXPECT_EQ(escoltar->DarEscolta() != nullptr, caso.conEscolta);
    }
}
