// The escorted flight: the calm walk that waits for lagging followers, the leader's arrival and
// loss, the switch to steering when an enemy enters the window, the window's size, the leader
// named by a script, the replanning round a place the cell paths cannot reach, the followers'
// orders, and the save record with its route kept as centre cells.
#include <cstdio>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "ai/analysis/ConsultasTropa.h"
#include "ai/tactics/TacticaHuidaLista.h"
#include "map/GestorCaminos.h"
#include "script/ValorScript.h"
#include "tests/ai/BatallonPrueba.h"
#include "tests/ai/ValoresScriptPrueba.h"

namespace {

// Bytes of the record before the followers' count: the base record (4 x 4) and the window,
// target, route tick, replan flag and six counters.
constexpr size_t kCuentaSeguidores = 16 + 16 + 8 + 4 + 1 + 6 * 4;

}  // namespace

class TacticaHuidaListaTest : public BatallonPrueba {
protected:
    void TearDown() override {
        tacticas.clear();
        BatallonPrueba::TearDown();
    }

    // A started flight on Roma's brain to the target, led by the leader (may be null), with the
    // followers; owned by the fixture.
    CTacticaHuidaLista* Huida(const TVector2D& destino, CTropa* lider,
                              std::initializer_list<CTropa*> seguidores) {
        auto* huida = new CTacticaHuidaLista;
        tacticas.emplace_back(huida);
        EXPECT_EQ(huida->Init(cerebro, destino), 0);
        for (CTropa* tropa : seguidores) {
            huida->AddTropa(tropa->DarHandle(), nullptr);
        }
        if (lider) {
            huida->PonerLider(lider->DarHandle());
        }
        EXPECT_TRUE(huida->Start());
        return huida;
    }

    // n updates of the tactic alone: the troops keep their places, so the test sets them.
    static void Pasos(CTactica* tactica, int n) {
        for (int i = 0; i < n; i++) {
            tactica->Update();
        }
    }
    static int Parametro(CTactica* tactica, std::initializer_list<prueba::TArgumentoScript> args) {
        const std::vector<CValorScript> valores = prueba::ValoresScript(args);
        return tactica->SetParam(valores.data(), int(valores.size()), nullptr, 0);
    }
    static void Teletransportar(CTropa* tropa, float x, float z) {
        tropa->PonerPosicion(CrearVector3(x, 0.0f, z), true, -1, false);
    }
    // The troop has an order to a place more than a cell away.
    static bool Enviada(const CTropa* tropa) {
        return DarDestinoTropa(tropa).Diferencia(tropa->DarPosicion2D()).Modulo() > 1.0f;
    }
    static void Ocultar(CTropa* tropa) {
        tropa->PonerMascaraVisibilidad(0);
        for (auto* nodo = tropa->DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
            nodo->elemento->PonerMascaraVisibilidad(0);
        }
    }

    prueba::TBytesArchivo Guardar(CTactica* tactica) {
        return GuardarRegistro(tactica, Ruta());
    }
    int Cargar(CTactica* tactica, const prueba::TBytesArchivo& bytes) {
        const int resultado = CargarRegistro(tactica, Ruta(), bytes);
        std::remove(Ruta().c_str());
        return resultado;
    }
    // Loaded into a fresh tactic of its type; the fixture owns it.
    CTacticaHuidaLista* Leer(const prueba::TBytesArchivo& bytes) {
        auto* leida = static_cast<CTacticaHuidaLista*>(CrearTacticaPorTipo(TACTICA_HUIDA_LISTA));
        tacticas.emplace_back(leida);
        EXPECT_EQ(Cargar(leida, bytes), 0);
        return leida;
    }
    static std::string Ruta() { return prueba::RutaTemporal("huida_lista", "registro"); }

    // Where the route's count lies in a record of this flight.
    static size_t CuentaRuta(const CTacticaHuidaLista& huida) {
        return kCuentaSeguidores + 4 + 4 * size_t(huida.DarSeguidores().DarNumElementos()) + 4 +
               4 * size_t(huida.DarCercanos().DarNumElementos()) + 1 + 8 + 8 + 4 + 4 + 1 + 1;
    }
    static int32_t LeerEntero(const prueba::TBytesArchivo& bytes, size_t desde) {
        int32_t valor = 0;
        for (size_t i = 0; i < 4; i++) {
            valor |= int32_t(uint32_t(bytes[desde + i]) << (8 * i));
        }
        return valor;
    }
    static void PonerEntero(prueba::TBytesArchivo* bytes, size_t desde, int32_t valor) {
        for (size_t i = 0; i < 4; i++) {
            (*bytes)[desde + i] = uint8_t(uint32_t(valor) >> (8 * i));
        }
    }

    std::vector<std::unique_ptr<CTactica>> tacticas;
};

// --- the calm walk ---

TEST_F(TacticaHuidaListaTest, ALaggingFollowerStopsTheLeaderWhichWalksOnAfterTheWait) {
    struct Caso {
        float distancia;  // of the follower, along z
        bool seDetiene;
    };
    for (const Caso& caso : {Caso{10.0f, false}, Caso{35.0f, true}}) {
        SCOPED_TRACE(caso.distancia);
        CTropa* lider = Romana(10.0f, 10.0f);
        CTropa* seguidor = Romana(10.0f, 10.0f + caso.distancia);
        CTacticaHuidaLista* huida = Huida(CrearVector2D(55.0f, 10.0f), lider, {seguidor});
        // Updates 0 to 75: within the wait; only a leader with its followers near was sent.
        Pasos(huida, 76);
        EXPECT_EQ(huida->DarSubEstadoCalma(), CALMA_ANDANDO);
        EXPECT_EQ(Enviada(lider), !caso.seDetiene);
        Pasos(huida, 1);
        EXPECT_EQ(huida->DarSubEstadoCalma(), caso.seDetiene ? CALMA_ESPERANDO : CALMA_ANDANDO);
        // It waits at most as long again, then walks on whether or not the follower came.
        Pasos(huida, 75);
        EXPECT_EQ(huida->DarSubEstadoCalma(), caso.seDetiene ? CALMA_ESPERANDO : CALMA_ANDANDO);
        EXPECT_EQ(Enviada(lider), !caso.seDetiene);
        Pasos(huida, 1);
        EXPECT_EQ(huida->DarSubEstadoCalma(), CALMA_ANDANDO);
        EXPECT_TRUE(Enviada(lider));
        EXPECT_EQ(huida->DarModo(), MODO_HUIDA_CALMA);
    }
}

TEST_F(TacticaHuidaListaTest, AWalkingLeaderStopsWhenAFollowerFallsBehind) {
    CTropa* lider = Romana(10.0f, 10.0f);
    CTropa* seguidor = Romana(10.0f, 14.0f);
    CTacticaHuidaLista* huida = Huida(CrearVector2D(55.0f, 10.0f), lider, {seguidor});
    // The world steps too; the follower is held 35 cells off from update 20 on.
    auto paso = [&](int n) {
        for (int i = 0; i < n; i++) {
            mundo.Actualizar();
            if (huida->DarTick() >= 20) {
                Teletransportar(seguidor, lider->DarPosicion2D().x, 45.0f);
            }
            huida->Update();
        }
    };
    paso(20);
    EXPECT_FALSE(EstaTropaQuieta(lider));
    // Near at update 19 for the last time: the leader walks on through update 94.
    paso(75);
    EXPECT_EQ(huida->DarSubEstadoCalma(), CALMA_ANDANDO);
    paso(1);
    EXPECT_EQ(huida->DarSubEstadoCalma(), CALMA_ESPERANDO);
    EXPECT_TRUE(AvanzarHasta([&] { return EstaTropaQuieta(lider); }, 10));
}

TEST_F(TacticaHuidaListaTest, FollowersGoToPlacesAroundTheNextPointEveryTenUpdatesAndTheDeadAreDropped) {
    CTropa* lider = Romana(10.0f, 10.0f);
    CTropa* primero = Romana(6.0f, 14.0f);
    CTropa* segundo = Romana(14.0f, 6.0f);
    CTacticaHuidaLista* huida = Huida(CrearVector2D(55.0f, 55.0f), lider, {primero, segundo});
    Pasos(huida, 10);
    EXPECT_TRUE(EstaTropaQuieta(primero));
    Pasos(huida, 1);
    EXPECT_FALSE(EstaTropaQuieta(primero));
    EXPECT_FALSE(EstaTropaQuieta(segundo));
    const TVector2D siguiente = huida->DarSiguientePunto();
    EXPECT_LT(DarDestinoTropa(primero).Diferencia(siguiente).Modulo(), 8.0f);
    mundo.DestruirTropa(segundo);
    EXPECT_EQ(huida->DarSeguidores().DarNumElementos(), 2);
    Pasos(huida, 10);
    ASSERT_EQ(huida->DarSeguidores().DarNumElementos(), 1);
    EXPECT_EQ(huida->DarSeguidores().DarCabeza()->elemento, primero->DarHandle());
}

// --- the leader ---

TEST_F(TacticaHuidaListaTest, TheLeaderArrivesWithinFiveCellsOrWhenTakenAwayAliveAndIsLostDead) {
    CTropa* cerca = Romana(30.0f, 30.0f);
    CTacticaHuidaLista* llegada = Huida(CrearVector2D(33.0f, 33.0f), cerca, {});
    Pasos(llegada, 1);
    EXPECT_TRUE(llegada->HaLlegado());

    struct Caso {
        const char* nombre;
        bool destruir;
        bool perdido;
    };
    for (const Caso& caso : {Caso{"taken away alive", false, false}, Caso{"dead", true, true}}) {
        SCOPED_TRACE(caso.nombre);
        CTropa* lider = Romana(10.0f, 10.0f);
        CTropa* seguidor = Romana(12.0f, 12.0f);
        const int32_t idLider = lider->DarHandle();
        CTacticaHuidaLista* huida = Huida(CrearVector2D(55.0f, 55.0f), lider, {seguidor});
        Pasos(huida, 3);
        if (caso.destruir) {
            mundo.DestruirTropa(lider);
        }
        EXPECT_FALSE(huida->QuitarTropa(idLider + 1000));
        EXPECT_TRUE(huida->QuitarTropa(idLider));
        EXPECT_EQ(huida->EstaPerdido(), caso.perdido);
        EXPECT_EQ(huida->HaLlegado(), !caso.perdido);
        EXPECT_EQ(huida->DarLider(), -1);
        EXPECT_TRUE(huida->QuitarTropa(seguidor->DarHandle()));
        EXPECT_FALSE(huida->QuitarTropa(seguidor->DarHandle()));
        // A finished flight stays so: the update without a leader does not undo the arrival.
        Pasos(huida, 1);
        EXPECT_EQ(huida->EstaPerdido(), caso.perdido);
    }
}

TEST_F(TacticaHuidaListaTest, TheVipParameterNamesTheLeaderOrLeavesNone) {
    CTropa* jefe = Romana(10.0f, 10.0f);
    mundo.RegistrarNombreEnte(jefe, "Jefe");
    struct Caso {
        const char* nombre;
        std::vector<CValorScript> valores;
        int32_t lider;  // -2: unchanged
    };
    const std::vector<Caso> casos = {
        {"the named troop", prueba::ValoresScript({"VIP", "Jefe"}), jefe->DarHandle()},
        {"any case", prueba::ValoresScript({"vip", "Jefe"}), jefe->DarHandle()},
        {"a name nobody bears", prueba::ValoresScript({"VIP", "Nadie"}), -1},
        {"no name", prueba::ValoresScript({"VIP"}), -1},
        {"not a text", prueba::ValoresScript({"VIP", 1.0f}), -1},
        {"another keyword", prueba::ValoresScript({"Lider", "Jefe"}), -2},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        CTropa* previo = Romana(20.0f, 20.0f);
        CTacticaHuidaLista* huida = Huida(CrearVector2D(55.0f, 55.0f), previo, {jefe});
        EXPECT_EQ(huida->SetParam(caso.valores.data(), int(caso.valores.size()), nullptr, 0), 0);
        const int32_t esperado = caso.lider == -2 ? previo->DarHandle() : caso.lider;
        EXPECT_EQ(huida->DarLider(), esperado);
        EXPECT_EQ(huida->DarSeguidores().Buscar(jefe->DarHandle()) != nullptr,
                  esperado != jefe->DarHandle());
        Pasos(huida, 1);
        EXPECT_EQ(huida->EstaPerdido(), esperado == -1);
    }
}

// --- steering among enemies ---

TEST_F(TacticaHuidaListaTest, AnEnemyInTheWindowSwitchesToSteeringWithinTenUpdatesSeenOrNot) {
    struct Caso {
        const char* nombre;
        float dx;
        bool visible;
        bool esquiva;
    };
    for (const Caso& caso : {Caso{"seen, 12 cells away", 12.0f, true, true},
                             Caso{"unseen, 12 cells away", 12.0f, false, true},
                             Caso{"25 cells away", 25.0f, true, false}}) {
        SCOPED_TRACE(caso.nombre);
        CTropa* lider = Romana(20.0f, 20.0f);
        CTropa* enemiga = Germana(20.0f + caso.dx, 20.0f);
        if (!caso.visible) {
            Ocultar(enemiga);
        }
        CTacticaHuidaLista* huida = Huida(CrearVector2D(20.0f, 60.0f), lider, {});
        Pasos(huida, 10);
        EXPECT_EQ(huida->DarModo(), MODO_HUIDA_CALMA);
        Pasos(huida, 1);
        EXPECT_EQ(huida->DarModo(), caso.esquiva ? MODO_HUIDA_ESQUIVAR : MODO_HUIDA_CALMA);
        EXPECT_EQ(huida->DarCercanos().Buscar(enemiga->DarHandle()) != nullptr, caso.esquiva);
        mundo.DestruirTropa(enemiga);
        mundo.DestruirTropa(lider);
    }
}

TEST_F(TacticaHuidaListaTest, TheWindowIs36CellsSquareEvenWithTheNextCentresFarAway) {
    CTropa* lider = Romana(5.0f, 5.0f);
    CTacticaHuidaLista* huida = Huida(CrearVector2D(60.0f, 60.0f), lider, {});
    Pasos(huida, 1);
    ASSERT_GE(huida->DarRuta().DarNumElementos(), 2);
    // Away from the route its next centres lie 25 cells off and more.
    for (const TVector2D& punto : {CrearVector2D(5.5f, 5.5f), CrearVector2D(5.5f, 40.5f),
                                   CrearVector2D(45.5f, 5.5f), CrearVector2D(40.5f, 40.5f)}) {
        SCOPED_TRACE(testing::Message() << punto.x << ", " << punto.z);
        Teletransportar(lider, punto.x, punto.z);
        Pasos(huida, 1);
        const TCajaHuida& caja = huida->DarCaja();
        EXPECT_FLOAT_EQ(caja.x1 - caja.x0, 36.0f);
        EXPECT_FLOAT_EQ(caja.z1 - caja.z0, 36.0f);
        EXPECT_TRUE(punto.x >= caja.x0 && punto.x < caja.x1 && punto.z >= caja.z0 &&
                    punto.z < caja.z1);
    }
}

TEST_F(TacticaHuidaListaTest, WithoutACellPathFor76UpdatesTheStuckCellIsMarkedAndTheRouteReplanned) {
    // An enemy standing on the leader covers every cell round it: no cell path leaves it.
    CTropa* lider = Romana(12.5f, 12.5f);
    (void)Germana(12.5f, 12.5f);
    CTacticaHuidaLista* huida = Huida(CrearVector2D(56.0f, 56.0f), lider, {});
    Pasos(huida, 11);
    ASSERT_EQ(huida->DarModo(), MODO_HUIDA_ESQUIVAR);
    ASSERT_EQ(huida->DarTickRuta(), 0);
    // Until then the leader heads straight for the next point.
    Pasos(huida, 60);
    EXPECT_FALSE(EstaTropaQuieta(lider));
    TVector2D siguiente{};
    while (huida->DarTick() < 200 && !huida->EvitaAtascos()) {
        siguiente = huida->DarSiguientePunto();
        Pasos(huida, 1);
    }
    ASSERT_TRUE(huida->EvitaAtascos());
    // Steering steps come every 3 updates from update 13: the first at or past 76 is 76.
    EXPECT_EQ(huida->DarTick(), 77);
    EXPECT_EQ(huida->DarCasillaAtasco().x, int32_t(siguiente.x));
    EXPECT_EQ(huida->DarCasillaAtasco().y, int32_t(siguiente.z));
    EXPECT_EQ(huida->DarRuta().DarNumElementos(), 0);
    EXPECT_TRUE(huida->DebeReplanificar());

    Pasos(huida, 1);
    EXPECT_FALSE(huida->EvitaAtascos());
    EXPECT_FALSE(huida->DebeReplanificar());
    EXPECT_EQ(huida->DarTickRuta(), 77);
    TClaseMovimiento clase;
    ASSERT_TRUE(DarClaseMovimientoTropa(lider, &clase));
    const CPlanificadorRegiones* planificador =
        mundo.DarGestorCaminos().DarPlanificadorTropa(clase);
    ASSERT_NE(planificador, nullptr);
    const TNodoRegion* atasco =
        planificador->DarRegion(huida->DarCasillaAtasco().x, huida->DarCasillaAtasco().y);
    ASSERT_GT(huida->DarRuta().DarNumElementos(), 0);
    EXPECT_EQ(huida->DarRuta().Buscar(const_cast<TNodoRegion*>(atasco)), nullptr);
}

// --- save ---

TEST_F(TacticaHuidaListaTest, AFlightSavesAndLoadsToTheSameBytesWithAndWithoutItsLeader) {
    CTropa* lider = Romana(10.0f, 10.0f);
    CTropa* seguidor = Romana(12.0f, 14.0f);
    (void)Germana(24.0f, 12.0f);
    CTacticaHuidaLista* huida = Huida(CrearVector2D(55.0f, 55.0f), lider, {seguidor});
    Pasos(huida, 14);
    ASSERT_EQ(huida->DarModo(), MODO_HUIDA_ESQUIVAR);
    ASSERT_GT(huida->DarRuta().DarNumElementos(), 0);
    const prueba::TBytesArchivo conLider = Guardar(huida);
    EXPECT_EQ(LeerEntero(conLider, CuentaRuta(*huida)), huida->DarRuta().DarNumElementos());
    CTacticaHuidaLista* leida = Leer(conLider);
    EXPECT_TRUE(leida->EstaActiva());
    EXPECT_EQ(leida->DarRuta().DarNumElementos(), huida->DarRuta().DarNumElementos());
    EXPECT_EQ(Guardar(leida), conLider);

    // A leader gone empties the route: only its count of 0 is left.
    mundo.DestruirTropa(lider);
    const prueba::TBytesArchivo sinLider = Guardar(huida);
    ASSERT_EQ(sinLider.size(), CuentaRuta(*huida) + 4);
    EXPECT_EQ(LeerEntero(sinLider, CuentaRuta(*huida)), 0);
    EXPECT_EQ(Guardar(Leer(sinLider)), sinLider);
}

TEST_F(TacticaHuidaListaTest, ARouteLoadedBeforeItsLeaderBecomesRegionsAtTheFirstUpdate) {
    // The leader comes last, as a troop of a civilization loaded after the tactic.
    CTropa* seguidor = Romana(12.0f, 14.0f);
    CTropa* lider = Romana(10.0f, 10.0f);
    CTacticaHuidaLista* huida = Huida(CrearVector2D(55.0f, 55.0f), lider, {seguidor});
    Pasos(huida, 3);
    ASSERT_GT(huida->DarRuta().DarNumElementos(), 1);
    const prueba::TBytesArchivo bytes = Guardar(huida);
    const int32_t idLider = lider->DarHandle();
    const int32_t tickRuta = huida->DarTickRuta();
    prueba::TBytesArchivo perdida = bytes;
    // The last region's centre cell: outside the map, no region holds it.
    PonerEntero(&perdida, bytes.size() - 8, -5);
    PonerEntero(&perdida, bytes.size() - 4, -5);

    for (const auto& [nombre, registro, rutaCargada] :
         {std::tuple{"its regions", bytes, true}, std::tuple{"a lost region", perdida, false}}) {
        SCOPED_TRACE(nombre);
        tacticas.clear();
        TearDown();
        SetUp();
        CTropa* nuevoSeguidor = Romana(12.0f, 14.0f);
        CTacticaHuidaLista* leida = Leer(registro);
        EXPECT_EQ(leida->DarRuta().DarNumElementos(), 0);
        CTropa* nuevoLider = Romana(10.0f, 10.0f);
        ASSERT_EQ(nuevoLider->DarHandle(), idLider);
        ASSERT_NE(nuevoSeguidor, nullptr);
        // Still the cells as they were read, until the update turns them into regions.
        EXPECT_EQ(Guardar(leida), registro);
        const int32_t tick = leida->DarTick();
        Pasos(leida, 1);
        EXPECT_FALSE(leida->DebeReplanificar());
        EXPECT_GT(leida->DarRuta().DarNumElementos(), 0);
        // A route that could not be found again is planned anew at that update.
        EXPECT_EQ(leida->DarTickRuta(), rutaCargada ? tickRuta : tick);
    }
}

TEST_F(TacticaHuidaListaTest, DamagedFlightRecordsFailToLoadWithoutACrash) {
    CTropa* lider = Romana(10.0f, 10.0f);
    CTacticaHuidaLista* huida = Huida(CrearVector2D(55.0f, 55.0f), lider, {Romana(12.0f, 14.0f)});
    Pasos(huida, 3);
    const prueba::TBytesArchivo bytes = Guardar(huida);
    ASSERT_GT(huida->DarRuta().DarNumElementos(), 0);
    prueba::TBytesArchivo seguidores = bytes;
    PonerEntero(&seguidores, kCuentaSeguidores, 0x7FFFFFF0);
    prueba::TBytesArchivo ruta = bytes;
    PonerEntero(&ruta, CuentaRuta(*huida), 0x7FFFFFF0);
    prueba::TBytesArchivo region = bytes;
    PonerEntero(&region, bytes.size() - 8, 5000);
    for (const auto& [nombre, danyados] :
         {std::pair{"cut short", prueba::TBytesArchivo(bytes.begin(), bytes.end() - 5)},
          std::pair{"followers beyond the bytes left", seguidores},
          std::pair{"regions beyond the bytes left", ruta},
          std::pair{"a centre no region holds, with the leader there", region}}) {
        SCOPED_TRACE(nombre);
        CTacticaHuidaLista leida;
        EXPECT_NE(Cargar(&leida, danyados), 0);
    }
}

TEST_F(TacticaHuidaListaTest, TheFactoryMakesAnEmptyFlightForLoading) {
    std::unique_ptr<CTactica> tactica(CrearTacticaPorTipo(TACTICA_HUIDA_LISTA));
    ASSERT_NE(tactica, nullptr);
    EXPECT_EQ(tactica->GetTipo(), 32);
    EXPECT_STREQ(tactica->GetName(), "CTacticaHuidaLista");
    EXPECT_FALSE(tactica->EstaActiva());
}
