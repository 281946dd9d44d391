// The smart combat mode on the shared group world: a Roma group against Germania's troops. The
// world's clock runs (so formation cooldowns age) but its troops stand still; each tick steps the
// group, whose controller evaluates every 16 ticks and then runs the sliced pass.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "ai/analysis/AreaCeldas.h"
#include "ai/analysis/ConsultasTropa.h"
#include "ai/analysis/CubetasArea.h"
#include "ai/analysis/MapaInfluenciaArea.h"
#include "ai/groups/Batallon.h"
#include "ai/groups/EstadoFormacionTropa.h"
#include "ai/groups/ModoCombateListo.h"
#include "ai/groups/MovimientoGrupo.h"
#include "ai/strategies/ParejaBandos.h"
#include "base/Archivo.h"
#include "combat/ComportamientoTropa.h"
#include "defs/DefFormacion.h"
#include "defs/DefUnidad.h"
#include "map/MapaLogico.h"
#include "structures/Estructura.h"
#include "tests/ai/BatallonPrueba.h"
#include "tests/ai/EstructuraDuenyaPrueba.h"
#include "tests/ai/MapaMitadPrueba.h"
#include "tests/ai/TropasIAPrueba.h"
#include "tests/base/PasoArchivo.h"
#include "tests/map/ContextoGrabador.h"
#include "world/ContextoSerializacion.h"

namespace {

using TCandidato = CModoCombateListo::TCandidatoAtaque;

}  // namespace

// Fixture with two ways to drive the mode. Pasos and the helpers built on it go through the
// group's controller, which decides when a pass starts; Directa and PasoDirecto call the mode
// themselves with slots and members the test chose. In both, troops must join the group first, and
// candidates have to be read before the pass ends, because they do not outlive it.
class ModoCombateListoTest : public BatallonPrueba {
protected:
    void SetUp() override {
        BatallonPrueba::SetUp();
        // The fight area's influence and reach search work on the half-resolution map.
        DarMapaReducido(&mundo);
        // These types join their groups before the troops exist. LEGIONARIO is left out on purpose
        // of this list's effect on the tests: each test that needs it as pikemen or as a
        // forest-shy troop adds it itself. GUERRERO_GALO counts as a pikeman in every test here,
        // also where it is only an enemy.
        CDefTipoTropa* tipos = cerebro->DarDefTipoTropa();
        PonerEnGrupoTipoTropa(tipos, "CABALLERIA", "EQUITE");
        PonerEnGrupoTipoTropa(tipos, "CABALLERIA", "JINETE_GERMANO");
        PonerEnGrupoTipoTropa(tipos, "PIQUERO", "GUERRERO_GALO");
        PonerEnGrupoTipoTropa(tipos, "ARQUEROS", "ARQUERO_BARBARO");
        NuevoGrupo();
    }
    void TearDown() override {
        std::error_code error;
        // The error code overload keeps a test that saved nothing, and so has no file to remove,
        // from throwing here.
        std::filesystem::remove(ruta, error);
        BatallonPrueba::TearDown();
    }

    // Points the fixture at a new empty group, and so at a new mode whose pass counter starts
    // over. Troops added before the call belong to the earlier group.
    void NuevoGrupo() {
        grupo = Grupo({});
        grupo->Esperar(true);
    }
    CModoCombateListo* Modo() const {
        // The cast is unchecked: it holds only while the group's movement runs the smart combat
        // mode.
        return static_cast<CModoCombateListo*>(grupo->DarMovimientoGrupo()->DarModo());
    }
    // n soldiers of the type in its standard formation.
    CTropa* Estandar(CCivilizacion* civilizacion, const char* tipo, float x, float z, int32_t n) {
        // A type without a definition or a standard formation is recorded as a failure but does
        // not stop the test, since an ASSERT cannot be used in a function that returns a value.
        // The caller gets null instead, which is why Miembro checks before it adds the troop.
        const TDefUnidad* def = BuscarDefUnidad(tipo);
        EXPECT_TRUE(def && def->formacionEstandar) << tipo;
        return def && def->formacionEstandar
                   ? Tropa(civilizacion, tipo, x, z, n, def->formacionEstandar->identificador)
                   : nullptr;
    }
    CTropa* Miembro(const char* tipo, float x, float z, int32_t n = 8) {
        CTropa* tropa = Estandar(roma, tipo, x, z, n);
        if (tropa) grupo->AnyadirTropa(tropa->DarHandle());
        return tropa;
    }
    CTropa* Enemigo(const char* tipo, float x, float z, int32_t n = 8) {
        return Estandar(germania, tipo, x, z, n);
    }
    // The world's clock and the group, n ticks.
    void Pasos(int n, CBatallon* cual = nullptr) {
        // The clock moves before the group, so the group sees the new tick when it ages its
        // records. A test that loaded a second group passes it as cual, and then the fixture's own
        // group is not stepped.
        for (int i = 0; i < n; ++i) {
            mundo.ActualizarEscenarioYScript();
            (cual ? cual : grupo)->Update();
        }
    }
    // Up to the evaluation that starts a pass.
    void HastaEvaluacion() {
        // An evaluation is noticed by the change of its recorded tick. Two intervals, 32 ticks,
        // are enough from an idle group; if a long pass holds the evaluation back for longer, the
        // loop ends without one and reports nothing.
        const int32_t antes = grupo->DarMovimientoGrupo()->DarTickEvaluacion();
        for (int i = 0; i < 2 * kTicksEvaluacion &&
                        grupo->DarMovimientoGrupo()->DarTickEvaluacion() == antes;
             ++i) {
            Pasos(1);
        }
    }
    // Ticks from the evaluation to the end of the pass it starts.
    int TicksDePasada() {
        HastaEvaluacion();
        int ticks = 0;
        // The step comes before the test because the pass does its first work on the tick after
        // the evaluation. An evaluation at tick 16 and a ten-tick pass give steps 17 to 26 and the
        // answer 10. A pass that never ends answers 200, which fails the callers that compare the
        // count.
        do {
            Pasos(1);
            ++ticks;
        } while (Modo()->DarEtapa() != CModoCombateListo::ETAPA_INACTIVA && ticks < 200);
        return ticks;
    }
    // Steps the pass up to its follow-up: the candidates of the melee step are still there.
    void HastaSeguimiento() {
        HastaEvaluacion();
        // Stage and step are checked together, as the step means something only within the
        // assignment stage. By this point the melee orders are already given, so both the
        // candidates and the members' instructions can be read.
        for (int i = 0; i < 200 && !(Modo()->DarEtapa() == CModoCombateListo::ETAPA_ASIGNACION &&
                                     Modo()->DarPasoAsignacion() ==
                                         CModoCombateListo::ASIGNACION_SEGUIMIENTO);
             ++i) {
            Pasos(1);
        }
    }
    // The candidate of the own troop against the enemy; null when none was made.
    const TCandidato* Candidato(const CTropa* propia, const CTropa* enemigo) const {
        // Finds the pair through the candidate's record for the own troop and through its slot for
        // the enemy. The pointer leads into the mode's own array, so it must not be kept past the
        // end of the pass.
        const CModoCombateListo* modo = Modo();
        for (int32_t i = 0; i < modo->DarNumCandidatos(); ++i) {
            const TCandidato& candidato = modo->DarCandidato(i);
            const TMiembroBatallon* miembro = modo->DarRegistro(candidato.registro).miembro;
            if (miembro && miembro->idTropa == propia->DarHandle() &&
                candidato.hueco->idEnemigo == enemigo->DarHandle()) {
                return &candidato;
            }
        }
        return nullptr;
    }
    static bool Viable(const TCandidato* candidato) {
        // A candidate that was never made counts as not viable, so an EXPECT_FALSE on this accepts
        // both a rejected pair and an absent one.
        return candidato && (candidato->flags & CModoCombateListo::CANDIDATO_VIABLE) != 0;
    }
    const TInstruccionMiembro& Memo(const CTropa* tropa) const {
        // The instruction last given to the member. The troop must be in the group, for the lookup
        // is not checked for null.
        return grupo->DarMiembro(tropa->DarHandle())->instruccion;
    }
    void Flanquear(bool activo) {
        CParejaBandosGrupo* pareja = cerebro->DarParejaBandos();
        // An ASSERT in a helper leaves only the helper: the test goes on, with the failure
        // recorded.
        ASSERT_NE(pareja, nullptr);
        pareja->PonerOpcion(PAREJA_ATAQUE_SELECTIVO, activo);
    }
    // The enemy troop shoots at the troop (in its attacker list, striking).
    static void Disparar(CTropa* arqueros, CTropa* blanco) {
        // Fire needs both halves: the target must list the archers as attackers, and the archers
        // must be striking. Nothing else in the fixture makes them shoot, since the troops are not
        // stepped.
        blanco->DarComportamiento()->AnyadirAtacante(arqueros);
        arqueros->DarComportamiento()->PonerFlags(FLAG_COMPORTAMIENTO_ATACANDO);
    }
    // Only the archers' flags change. They stay in the target's attacker list, so a test that
    // silences them shows that an attacker no longer striking does not count as fire.
    static void Callar(CTropa* arqueros) { arqueros->DarComportamiento()->PonerFlags(0); }
    // Passes until the troop's record of the kind is active; null when 20 passes do not do it.
    const TEstadoFormacionTropa* PasadasHastaActivo(const CTropa* tropa, int32_t tipo) {
        // Twenty passes, begun 16 ticks apart, cover some 320 ticks, well over the 90 of the
        // cooldown. The record is looked up again after each pass, because it may not exist before
        // the first one.
        for (int i = 0; i < 20; ++i) {
            TicksDePasada();
            const TEstadoFormacionTropa* estado =
                Modo()->DarEstados().BuscarEstado(tropa->DarHandle(), tipo);
            if (estado && estado->EstaActivo()) return estado;
        }
        return nullptr;
    }

    // Roma's legionaries as pikemen.
    void LegionariosPiqueros() {
        PonerEnGrupoTipoTropa(cerebro->DarDefTipoTropa(), "PIQUERO", "LEGIONARIO");
    }
    // The legionaries' definition names them heavy infantry (its type name is the test's), until
    // the test ends.
    void LegionariosPesados() {
        // This edits the shared definition, so it reaches every LEGIONARIO troop, those already
        // made included. The copy is bounded by the field's own size.
        TDefUnidad* def = BuscarDefUnidad("LEGIONARIO");
        ASSERT_NE(def, nullptr);
        std::snprintf(def->tipo, sizeof(def->tipo), "%s", "INFANTERIA_PESADA");
    }

    // The mode driven without its controller: the group's members against visible slots of the
    // enemies, the world's clock running.
    void Directa(std::initializer_list<const CEnte*> enemigos) {
        // The candidates point at these slots, so the array has to live as long as the pass.
        // Calling Directa again frees the old array; finish the running pass first. The number of
        // enemies is not checked against kHuecosEnemigo.
        huecos = std::make_unique<THuecoEnemigo[]>(kHuecosEnemigo);
        numHuecos = 0;
        for (const CEnte* enemigo : enemigos) {
            THuecoEnemigo& hueco = huecos[numHuecos];
            hueco.indice = numHuecos++;
            hueco.idEnemigo = enemigo->DarHandle();
            hueco.visible = 1;
        }
        // The input is a snapshot of the group's members. A troop added after this call takes no
        // part in the pass until Directa is called again.
        entrada.Init();
        for (const auto* nodo = grupo->DarMiembros().DarCabeza(); nodo; nodo = nodo->siguiente) {
            (void)entrada.Anyadir(TMiembroEntrada{nodo->elemento->idTropa, nodo->elemento});
        }
    }
    // Answers true on the tick that ends the pass. Whether orders were given is dropped, since the
    // tests read the members' instructions instead. The group itself is not updated, so no
    // evaluation can interfere.
    bool PasoDirecto() {
        mundo.ActualizarEscenarioYScript();
        bool conOrdenes = false;
        return Modo()->Actualizar(&entrada, huecos.get(), numHuecos, 0, &conOrdenes);
    }
    int PasadaDirecta() {
        // Counting starts at one because the step that answers true is a tick as well: nine false
        // answers raise the count to 10 and the tenth step ends the loop.
        int ticks = 1;
        while (!PasoDirecto() && ticks < 200) ++ticks;
        return ticks;
    }
    void DirectaHastaSeguimiento() {
        // The same stopping point as HastaSeguimiento, but with no evaluation to wait for: the
        // first direct step starts the pass.
        for (int i = 0; i < 200 && !(Modo()->DarEtapa() == CModoCombateListo::ETAPA_ASIGNACION &&
                                     Modo()->DarPasoAsignacion() ==
                                         CModoCombateListo::ASIGNACION_SEGUIMIENTO);
             ++i) {
            (void)PasoDirecto();
        }
    }

    CBatallon* grupo = nullptr;
    // Kept in the fixture rather than in Directa, because the mode holds pointers to the slots
    // from one tick to the next.
    std::unique_ptr<THuecoEnemigo[]> huecos;
    int32_t numHuecos = 0;
    CLista<TMiembroEntrada> entrada;
    // The process id keeps test processes that run side by side from writing over each other's
    // save.
    std::string ruta = (std::filesystem::temp_directory_path() /
                        ("varnholt_modo_listo_" + std::to_string(::getpid()) + ".sav"))
                           .string();
};

// --- pass timing ---

TEST_F(ModoCombateListoTest, APassTakesTenTicksAndOneMorePerRangedTroop) {
    struct TCaso {
        int arqueros;
        int ticks;
    };
    // The four legionaries add nothing to the length; only the archers do: 10 + 0, 10 + 1 and 10 +
    // 3 ticks. The new group in each round is what lets the pass counter be 1 every time.
    for (const TCaso& caso : {TCaso{0, 10}, TCaso{1, 11}, TCaso{3, 13}}) {
        NuevoGrupo();
        for (int i = 0; i < 4; ++i) Miembro("LEGIONARIO", 10.0f, 8.0f + 4.0f * float(i));
        for (int i = 0; i < caso.arqueros; ++i) Miembro("SAGITARIO", 6.0f, 8.0f + 4.0f * float(i));
        Enemigo("HACHERO_GERMANO", 18.0f + float(caso.arqueros), 12.0f);
        EXPECT_EQ(TicksDePasada(), caso.ticks) << caso.arqueros << " ranged troops";
        EXPECT_EQ(Modo()->DarPasadas(), 1);
        EXPECT_NE(Modo()->DarArea(), nullptr);
        EXPECT_NE(Modo()->DarColocacion(), nullptr);
        EXPECT_EQ(Modo()->DarNumCandidatos(), 0) << "records and candidates last one pass";
    }
}

TEST_F(ModoCombateListoTest, TheControllerDoesNotEvaluateWhileAPassRuns) {
    for (int i = 0; i < 4; ++i) Miembro("LEGIONARIO", 10.0f, 8.0f + 4.0f * float(i));
    // Seven ranged troops make a pass of 10 + 7 = 17 ticks, one more than the interval between
    // evaluations. With six, the pass would end on tick 32 itself and no longer outlast the
    // evaluation due then.
    for (int i = 0; i < 7; ++i) Miembro("SAGITARIO", 4.0f, 4.0f + 4.0f * float(i));
    Enemigo("HACHERO_GERMANO", 20.0f, 12.0f);
    CMovimientoGrupo* movimiento = grupo->DarMovimientoGrupo();
    HastaEvaluacion();
    ASSERT_EQ(movimiento->DarTickEvaluacion(), 16);
    // The pass runs from tick 17 to tick 33 (17 ticks), past the evaluation due at tick 32.
    Pasos(16);
    EXPECT_EQ(movimiento->DarTickEvaluacion(), 16);
    EXPECT_NE(Modo()->DarEtapa(), CModoCombateListo::ETAPA_INACTIVA);
    Pasos(1);
    EXPECT_EQ(Modo()->DarEtapa(), CModoCombateListo::ETAPA_INACTIVA);
    EXPECT_EQ(movimiento->DarTickEvaluacion(), 33) << "evaluated as soon as the pass ended";
}

TEST_F(ModoCombateListoTest, APassWhoseEnemiesAreOutOfPlayMakesNoAreaAndNoPlacement) {
    for (int i = 0; i < 4; ++i) Miembro("LEGIONARIO", 10.0f, 8.0f + 4.0f * float(i));
    Miembro("CENTURION_ROMANO", 6.0f, 10.0f, 1);
    // Every enemy listed was out of play: the pass has no slot.
    Directa({});
    // Having no slot does not shorten the pass: it still takes its ten ticks and is counted, and
    // only the area and the placement are left out.
    EXPECT_EQ(PasadaDirecta(), 10);
    EXPECT_EQ(Modo()->DarPasadas(), 1);
    EXPECT_EQ(Modo()->DarArea(), nullptr);
    EXPECT_EQ(Modo()->DarColocacion(), nullptr);
}

// The fight's debug view, drawn through the group under the AI groups' debug switch: the area's
// influence squares and its bucket outlines as the pass left them.
TEST_F(ModoCombateListoTest, TheGroupsDebugViewShowsTheFightAreaUnderItsSwitch) {
    for (int i = 0; i < 4; ++i) Miembro("LEGIONARIO", 10.0f, 8.0f + 4.0f * float(i));
    Enemigo("HACHERO_GERMANO", 18.0f, 12.0f);
    (void)TicksDePasada();
    const CAreaCeldas* area = Modo()->DarArea();
    ASSERT_NE(area, nullptr);
    const CMapaInfluenciaArea* influencia = area->DarInfluencia();
    const CCubetasArea* cubetas = area->DarCubetas();
    ASSERT_TRUE(influencia != nullptr && cubetas != nullptr);
    ASSERT_TRUE(influencia->EsValido() || cubetas->EsValido()) << "the pass built something";
    // A cell is drawn as one four-point figure in one of three colours, so the three counts added
    // together must equal columns times rows.
    const auto cuadros = [](const CContextoGrabador& contexto) {
        return contexto.Contar(4, 0x800000ffu) + contexto.Contar(4, 0x80ff0000u) +
               contexto.Contar(4, 0x801f1f1fu);
    };
    const uint32_t visibles = uint32_t{DEPURACION_ACTIVA} | uint32_t{DEPURACION_GRUPOS_IA};
    // No switch, the groups' switch alone, and both together: only the last may draw, as the
    // groups' bit has no effect without the general one.
    for (const uint32_t depuracion : {0u, uint32_t{DEPURACION_GRUPOS_IA}, visibles}) {
        SCOPED_TRACE(testing::Message() << std::hex << depuracion);
        // Here modo is the game mode inherited from the base fixture, not the combat mode that
        // Modo() answers.
        modo.depuracion = depuracion;
        CContextoGrabador contexto;
        grupo->DebugDraw(&contexto);
        const bool visible = depuracion == visibles;
        EXPECT_EQ(cuadros(contexto), visible && influencia->EsValido()
                                         ? influencia->DarColumnas() * influencia->DarFilas()
                                         : 0);
        // Each bucket's outline is four separate two-point lines, hence the factor of four. The
        // squares and the outlines are checked apart, since either part may be invalid after a
        // pass.
        EXPECT_EQ(contexto.Contar(2, 0xff808080u),
                  visible && cubetas->EsValido() ? 4 * cubetas->DarColumnas() * cubetas->DarFilas()
                                                 : 0);
    }
    modo.depuracion = 0;
}

// --- candidates and scores ---

TEST_F(ModoCombateListoTest, HorseShunsPikesAndPikesWelcomeHorse) {
    LegionariosPiqueros();
    // The pikes stand 4 cells from the riders and the enemy horse about 12.8 (8 across, 10 down),
    // so the choice of the horse cannot come from nearness.
    CTropa* jinetes = Miembro("EQUITE", 10.0f, 10.0f);
    CTropa* piqueros = Miembro("LEGIONARIO", 10.0f, 20.0f);
    CTropa* picas = Enemigo("GUERRERO_GALO", 14.0f, 10.0f);
    CTropa* caballos = Enemigo("JINETE_GERMANO", 18.0f, 20.0f);
    HastaSeguimiento();
    const TCandidato* contraPicas = Candidato(jinetes, picas);
    const TCandidato* contraCaballos = Candidato(jinetes, caballos);
    ASSERT_TRUE(Viable(contraPicas));
    ASSERT_TRUE(Viable(contraCaballos));
    // The pikes remain a viable target. The huge penalty only puts them behind any other enemy, so
    // riders facing nothing but pikes would still have someone to attack.
    EXPECT_LT(contraPicas->puntuacion, -90000.0f);
    EXPECT_EQ(Memo(jinetes).tipo, INSTRUCCION_ATACAR);
    EXPECT_EQ(Memo(jinetes).id, caballos->DarHandle()) << "any other enemy first";

    const TCandidato* picaContraCaballos = Candidato(piqueros, caballos);
    const TCandidato* picaContraPicas = Candidato(piqueros, picas);
    ASSERT_TRUE(Viable(picaContraCaballos));
    ASSERT_TRUE(Viable(picaContraPicas));
    // Matchup 2 against 0.3, more than the nearness the farther horse loses.
    EXPECT_GT(picaContraCaballos->puntuacion, picaContraPicas->puntuacion + 0.2f);
}

TEST_F(ModoCombateListoTest, AHalfGoneStructureLosesTwentyAndAGoneOneIsNoCandidate) {
    CTropa* propia = Miembro("LEGIONARIO", 10.0f, 10.0f);
    CTropa* enemiga = Enemigo("HACHERO_GERMANO", 20.0f, 10.0f);
    struct TCaso {
        uint32_t estado;
        bool viable;
    };
    // State 2 is the half-gone structure and state 3 the gone one. The structure stands 6 cells
    // away and the enemy troop 10, so its lower score comes in spite of being the nearer.
    for (const TCaso& caso : {TCaso{2, true}, TCaso{3, false}}) {
        auto* estructura = new CEstructuraDuenyaPrueba;
        ASSERT_EQ(estructura->Init(&mundo), 0);
        estructura->duenyo = germania;
        estructura->PonerPosicion3D(CrearVector3(16.0f, 0.0f, 10.0f));
        estructura->PonerVida(100);
        // Roma's player sees it now.
        estructura->PonerVista(roma->DarJugador(), kEstructuraVisibleAhora, 100);
        estructura->PonerEstado(caso.estado);
        Directa({enemiga, estructura});
        DirectaHastaSeguimiento();
        const TCandidato* contraEstructura = nullptr;
        // Candidato takes troops only, so the structure's candidate is sought by its slot's
        // handle. It stays null if none was made, which Viable reads as not viable.
        for (int32_t i = 0; i < Modo()->DarNumCandidatos(); ++i) {
            if (Modo()->DarCandidato(i).hueco->idEnemigo == estructura->DarHandle()) {
                contraEstructura = &Modo()->DarCandidato(i);
            }
        }
        const TCandidato* contraTropa = Candidato(propia, enemiga);
        ASSERT_TRUE(Viable(contraTropa));
        EXPECT_EQ(Viable(contraEstructura), caso.viable) << caso.estado;
        if (caso.viable) {
            // The bound is 15 and not the full twenty, which leaves room for what the structure
            // gains by being closer.
            EXPECT_LT(contraEstructura->puntuacion, contraTropa->puntuacion - 15.0f);
        }
        // The pass must end before the structure is deleted and before the next round replaces the
        // slots, because its candidates still refer to both.
        while (!PasoDirecto()) {
        }
        delete estructura;
    }
}

TEST_F(ModoCombateListoTest, AMeleeTroopThatAvoidsForestNeverTakesAnEnemyInClosedForestAndMayFlee) {
    PonerEnGrupoTipoTropa(cerebro->DarDefTipoTropa(), "MELEE_NOBOSQUE", "LEGIONARIO");
    // The enemy in the forest is 6 cells away and the other about 11.7, so without the forest rule
    // the nearer one would be the natural choice.
    CTropa* propia = Miembro("LEGIONARIO", 10.0f, 10.0f);
    CTropa* enBosque = Enemigo("HACHERO_GERMANO", 16.0f, 10.0f);
    CTropa* fuera = Enemigo("HACHERO_GERMANO", 16.0f, 20.0f);
    CMapaLogico& mapa = mundo.DarMapa();
    for (int grande = 0; grande < 2; ++grande) {
        // Both words of the cell get the closed forest, so the answer does not depend on which of
        // the two the mode reads.
        uint32_t& palabra = mapa.DarCasilla(16, 10).palabra[grande];
        palabra = PonerTipoTerreno(palabra, BOSQUE_CERRADO);
    }
    HastaSeguimiento();
    EXPECT_FALSE(Viable(Candidato(propia, enBosque)));
    EXPECT_TRUE(Viable(Candidato(propia, fuera)));
    EXPECT_NE(grupo->DarMiembro(propia->DarHandle())->parametros->DarBitsPropios() &
                  PAREJA_TROPA_PUEDE_HUIR,
              0u);
    EXPECT_EQ(Memo(propia).id, fuera->DarHandle());
}

TEST_F(ModoCombateListoTest, WithFlankingOffNoRouteIsSearched) {
    Flanquear(false);
    CTropa* jinetes = Miembro("EQUITE", 10.5f, 10.5f);
    CTropa* lejos = Enemigo("ARQUERO_BARBARO", 30.5f, 10.5f);
    CTropa* enMedio = Enemigo("HACHERO_GERMANO", 20.5f, 10.5f);
    Directa({enMedio, lejos});
    DirectaHastaSeguimiento();
    // Without a candidate the loop below would pass while checking nothing.
    ASSERT_GT(Modo()->DarNumCandidatos(), 0);
    for (int32_t i = 0; i < Modo()->DarNumCandidatos(); ++i) {
        EXPECT_EQ(Modo()->DarCandidato(i).flags & CModoCombateListo::CANDIDATO_FLANCO, 0u);
        EXPECT_EQ(Modo()->DarCandidato(i).ruta.DarNumElementos(), 0);
    }
    // Turning flanking off takes away the route, not the target: the archers behind the axemen can
    // still be attacked directly.
    EXPECT_TRUE(Viable(Candidato(jinetes, lejos)));
}

TEST_F(ModoCombateListoTest, CavalryFlanksWithinAFortyCellWindow) {
    Flanquear(true);
    CTropa* jinetes = Miembro("EQUITE", 10.5f, 10.5f);
    CTropa* cerca = Enemigo("ARQUERO_BARBARO", 30.5f, 10.5f);
    CTropa* lejos = Enemigo("ARQUERO_BARBARO", 40.5f, 12.5f);
    // Another across the corridor.
    CTropa* enMedio = Enemigo("HACHERO_GERMANO", 20.5f, 10.5f);
    // The order of the slots is the test's own. Only cerca and lejos are looked at; enMedio is
    // there to stand between the riders and them.
    Directa({enMedio, cerca, lejos});
    DirectaHastaSeguimiento();
    const TCandidato* conRuta = Candidato(jinetes, cerca);
    ASSERT_NE(conRuta, nullptr);
    EXPECT_NE(conRuta->flags & CModoCombateListo::CANDIDATO_FLANCO, 0u);
    EXPECT_NE(conRuta->flags & CModoCombateListo::CANDIDATO_CORRER_FLANCO, 0u);
    EXPECT_TRUE(Viable(conRuta));
    // The sides match a margin of eight cells around the pair: from 10 - 8 = 2 to 30 + 8 = 38 is
    // 36 cells, within the forty allowed. For the farther archers, 40 + 8 - 2 gives 46.
    ASSERT_GE(conRuta->ruta.DarNumElementos(), 2);
    // The window from (2, 0), 36 x 20 cells.
    for (const auto* nodo = conRuta->ruta.DarCabeza(); nodo; nodo = nodo->siguiente) {
        EXPECT_GE(nodo->elemento.x, 2.0f);
        EXPECT_LT(nodo->elemento.x, 38.0f);
        EXPECT_GE(nodo->elemento.z, 0.0f);
        EXPECT_LT(nodo->elemento.z, 20.0f);
    }
    const TCandidato* sinRuta = Candidato(jinetes, lejos);
    ASSERT_NE(sinRuta, nullptr);
    // The flag says a flank was wanted, not that a route was found. A flank that cannot be
    // searched leaves the candidate unusable; it does not turn into a straight attack.
    EXPECT_NE(sinRuta->flags & CModoCombateListo::CANDIDATO_FLANCO, 0u);
    EXPECT_FALSE(Viable(sinRuta)) << "a 46-cell window is too wide";
}

// --- reactions ---

TEST_F(ModoCombateListoTest, HeavyInfantryUnderArrowsFormsTestudoAfterTheCooldownAndLeavesIt) {
    CTropa* pesada = Miembro("LEGIONARIO", 10.0f, 10.0f, 12);
    LegionariosPesados();
    CTropa* arqueros = Enemigo("ARQUERO_BARBARO", 22.0f, 10.0f);
    CModoCombateListo* modo = Modo();
    // First pass: no fire; the record is made and refreshed.
    EXPECT_EQ(TicksDePasada(), 10);
    const TEstadoFormacionTropa* estado =
        modo->DarEstados().BuscarEstado(pesada->DarHandle(), ESTADO_FORMACION_TORTUGA);
    ASSERT_NE(estado, nullptr);
    EXPECT_FALSE(estado->EstaActivo());

    Disparar(arqueros, pesada);
    const int32_t desde = mundo.DarTicks();
    // Passes go on under fire: no testudo until the record is 90 ticks old.
    estado = PasadasHastaActivo(pesada, ESTADO_FORMACION_TORTUGA);
    ASSERT_NE(estado, nullptr);
    // The cooldown counts from the record's last refresh, which came in the pass before the fire
    // began. That may be up to one evaluation earlier than desde, so the least wait seen from here
    // is 90 - 16 = 74 ticks.
    EXPECT_GE(estado->tick - desde, CModoCombateListo::kTicksEnfriamiento - kTicksEvaluacion);
    EXPECT_NE(pesada->DarFormacion()->flags & FLAG_TORTUGA, 0u);
    EXPECT_EQ(Memo(pesada).tipo, CModoCombateListo::kInstruccionFormacion);
    const int32_t formada = estado->tick;

    // The fire stops: the testudo holds until 90 ticks after the change.
    Callar(arqueros);
    // One more pass comes well inside the cooldown, so the silence alone must not break the
    // testudo yet. The record pointer is kept across the passes here, which works because the
    // record stays in place while its state changes.
    TicksDePasada();
    EXPECT_TRUE(estado->EstaActivo()) << "too soon after the change";
    for (int i = 0; i < 20 && estado->EstaActivo(); ++i) {
        TicksDePasada();
    }
    EXPECT_FALSE(estado->EstaActivo());
    // No allowance this time: formada is the tick of the change itself. With evaluations 16 ticks
    // apart, the sixth pass after it, at 96 ticks, is the first that can satisfy the cooldown.
    EXPECT_GE(estado->tick - formada, CModoCombateListo::kTicksEnfriamiento);
    EXPECT_EQ(pesada->DarFormacion()->flags & FLAG_TORTUGA, 0u);
}

TEST_F(ModoCombateListoTest, AMeleeEnemyInContactEndsTheTestudoAtOnce) {
    CTropa* pesada = Miembro("LEGIONARIO", 10.0f, 10.0f, 12);
    LegionariosPesados();
    CTropa* arqueros = Enemigo("ARQUERO_BARBARO", 22.0f, 10.0f);
    Disparar(arqueros, pesada);
    const TEstadoFormacionTropa* estado = PasadasHastaActivo(pesada, ESTADO_FORMACION_TORTUGA);
    ASSERT_NE(estado, nullptr);
    const int32_t formada = estado->tick;
    CTropa* espadas = Enemigo("GUERRERO_GALO", 12.0f, 10.0f);
    // Standing near is not enough for the test's purpose: the swordsmen are entered as attackers
    // too, and the next line makes sure that this counts as contact before the pass is judged.
    pesada->DarComportamiento()->AnyadirAtacante(espadas);
    ASSERT_TRUE(ContactoCuerpoACuerpo(pesada));
    TicksDePasada();
    // The archers are still shooting, so the end of the testudo can only come from the contact.
    // The bound below shows that contact does not wait for the cooldown.
    EXPECT_FALSE(estado->EstaActivo());
    EXPECT_LT(estado->tick - formada, CModoCombateListo::kTicksEnfriamiento);
}

TEST_F(ModoCombateListoTest, PikemenUnderArrowsRaiseTheirWeaponsAfterTheCooldown) {
    LegionariosPiqueros();
    CTropa* piqueros = Miembro("LEGIONARIO", 10.0f, 10.0f, 12);
    CTropa* arqueros = Enemigo("ARQUERO_BARBARO", 22.0f, 10.0f);
    // A pass without fire makes the record first, so that the cooldown measured below starts from
    // a known refresh.
    TicksDePasada();
    Disparar(arqueros, piqueros);
    const int32_t desde = mundo.DarTicks();
    const TEstadoFormacionTropa* estado =
        PasadasHastaActivo(piqueros, ESTADO_FORMACION_LANZAS_LEVANTADAS);
    ASSERT_NE(estado, nullptr);
    EXPECT_GE(estado->tick - desde, CModoCombateListo::kTicksEnfriamiento - kTicksEvaluacion);
    EXPECT_NE(piqueros->DarFormacion()->flags & FLAG_ARMAS_LEVANTADAS, 0u);
    EXPECT_EQ(Memo(piqueros).tipo, CModoCombateListo::kInstruccionFormacion);
}

TEST_F(ModoCombateListoTest, IdlePikemenPlantAgainstInfantryApproachingWithinFive) {
    LegionariosPiqueros();
    CDefFormacion* linea = BuscarDefFormacion("LEGIONARIO_LINEA");
    ASSERT_NE(linea, nullptr);
    // The flag goes on the shared line definition, so the pikemen have a planted formation to
    // change to.
    linea->flags |= FLAG_PLANTADA;
    CTropa* piqueros = Miembro("LEGIONARIO", 10.0f, 10.0f);
    CTropa* infanteria = Enemigo("HACHERO_GERMANO", 14.0f, 10.0f);
    // The enemy never moves, as the troops are not stepped; its order to march on the pikemen is
    // what makes it approaching. It stands 4 cells away, inside the limit of five.
    ASSERT_TRUE(infanteria->Mover(piqueros->DarPosicion2D(), 0, -1));
    ASSERT_TRUE(TropaSeAcercaA(piqueros, infanteria));
    Directa({infanteria});
    DirectaHastaSeguimiento();
    const TCandidato* candidato = Candidato(piqueros, infanteria);
    ASSERT_NE(candidato, nullptr);
    EXPECT_EQ(candidato->reaccion, CModoCombateListo::REACCION_PLANTAR);
    EXPECT_EQ(piqueros->DarFormacion(), linea);
    EXPECT_EQ(Memo(piqueros).tipo, CModoCombateListo::kInstruccionFormacion);
    // Planting replaces the attack: the troop gets a formation instruction, but neither a target
    // nor a queued order that would pull it out of its line.
    EXPECT_EQ(DarObjetivoAtaqueTropa(piqueros), -1) << "no attack order";
    EXPECT_EQ(piqueros->DarControl().DarNumOrdenesEnCola(), 0);
}

// --- formation states ---

TEST_F(ModoCombateListoTest, APikemanPassedTwiceKeepsOneRecordOfEachKind) {
    LegionariosPiqueros();
    CTropa* piqueros = Miembro("LEGIONARIO", 10.0f, 10.0f);
    CTropa* jinetes = Miembro("EQUITE", 10.0f, 20.0f);
    CTropa* arqueros = Miembro("SAGITARIO", 6.0f, 14.0f);
    Enemigo("HACHERO_GERMANO", 18.0f, 14.0f);
    TicksDePasada();
    // The second pass is the point of the test: it must find the records of the first and reuse
    // them, not add a second set.
    TicksDePasada();
    CEstadosFormacion& estados = Modo()->DarEstados();
    struct TCaso {
        const CTropa* tropa;
        std::vector<int32_t> tipos;
    };
    for (const TCaso& caso :
         {TCaso{piqueros, {ESTADO_FORMACION_NO_BOSQUE, ESTADO_FORMACION_LANZAS_LEVANTADAS}},
          TCaso{jinetes, {ESTADO_FORMACION_NO_BOSQUE}},
          TCaso{arqueros, {ESTADO_FORMACION_ARQUERO}}}) {
        std::vector<int32_t> tipos;
        for (int32_t i = 0; i < estados.DarNumEstados(); ++i) {
            if (estados.DarEstado(i).idTropa == caso.tropa->DarHandle()) {
                tipos.push_back(estados.DarEstado(i).tipo);
            }
        }
        // The vectors are compared in order, so the order in which a pikeman's records are made is
        // checked along with their kinds.
        EXPECT_EQ(tipos, caso.tipos) << caso.tropa->DarHandle();
    }
    // ESTADO_FORMACION_NINGUNO works as a wildcard in the search and answers the troop's first
    // record, whereas a kind the troop lacks answers null.
    EXPECT_EQ(estados.BuscarEstado(piqueros->DarHandle(), ESTADO_FORMACION_NINGUNO)->tipo,
              ESTADO_FORMACION_NO_BOSQUE)
        << "any kind: the first";
    EXPECT_EQ(estados.BuscarEstado(jinetes->DarHandle(), ESTADO_FORMACION_TORTUGA), nullptr);
}

TEST(EstadoFormacionTropaTest, RecordsSaveTheirBlockByKind) {
    const std::string ruta = ::testing::TempDir() + "estado_formacion_" +
                             std::to_string(::getpid()) + ".sav";
    CEstadosFormacion estados;
    TEstadoFormacionTropa* arquero = estados.Anyadir(7, ESTADO_FORMACION_ARQUERO, 40);
    ASSERT_NE(arquero, nullptr);
    arquero->PonerActivo(true);
    (void)arquero->datos->celdas.Anyadir(TCeldaReciente{30, 4, 5});
    estados.Anyadir(8, ESTADO_FORMACION_NO_BOSQUE, 41)->PonerActivo(true);
    estados.Anyadir(8, ESTADO_FORMACION_LANZAS_LEVANTADAS, 42)->PonerActivo(true);
    // Asking again for the same troop and kind answers the existing record and ignores the new
    // tick, 99. The count below therefore stays at three.
    EXPECT_EQ(estados.Anyadir(8, ESTADO_FORMACION_NO_BOSQUE, 99)->tick, 41) << "one per kind";
    ASSERT_EQ(estados.DarNumEstados(), 3);

    CContextoSerializacion contexto;
    ASSERT_EQ(prueba::Pasar(ruta, true,
                           [&](CArchivo* a) { return estados.Serializar(a, &contexto); }),
              0);
    const prueba::TBytesArchivo bytes = prueba::Leer(ruta);
    CEstadosFormacion leidos;
    ASSERT_EQ(prueba::Pasar(ruta, false,
                           [&](CArchivo* a) { return leidos.Serializar(a, &contexto); }),
              0);
    ASSERT_EQ(leidos.DarNumEstados(), 3);
    const TEstadoFormacionTropa& leido = leidos.DarEstado(0);
    EXPECT_STREQ(leido.DarNombre(), "ARQUERO");
    EXPECT_TRUE(leido.EstaActivo());
    ASSERT_EQ(leido.datos->celdas.DarNumElementos(), 1);
    EXPECT_EQ(leido.datos->celdas.DarCabeza()->elemento.x, 4);
    const TEstadoFormacionTropa& noBosque = leidos.DarEstado(1);
    EXPECT_NE(noBosque.datos, nullptr) << "present";
    // All three records were active when saved. The no-forest kind stores only that its block is
    // present, so it comes back inactive, while the raised-spears record keeps its flag.
    EXPECT_FALSE(noBosque.EstaActivo()) << "its byte is not stored";
    EXPECT_TRUE(leidos.DarEstado(2).EstaActivo());
    EXPECT_EQ(leidos.DarEstado(2).tick, 42);

    // A damaged count: more cells than the bytes left hold.
    prueba::TBytesArchivo danyado = bytes;
    // count(4) + kind, id, tick (12) + presence (1) + flag (1) = the cell count's offset.
    danyado[18] = 0x7F;
    // The cell count was 1 and its low byte now makes it 127, far more than the two short records
    // that follow can supply. The load must answer 1 instead of reading past the end.
    prueba::Escribir(ruta, danyado);
    CEstadosFormacion malos;
    EXPECT_EQ(prueba::Pasar(ruta, false,
                           [&](CArchivo* a) { return malos.Serializar(a, &contexto); }),
              1);
    std::remove(ruta.c_str());
}

// --- save in the middle of a pass ---

class ModoCombateListoGuardadoTest : public ModoCombateListoTest {
protected:
    // Four legionaries and two archer troops against axemen and archers, stepped to the second
    // ranged troop's tick of the first pass.
    void Escenario() {
        // The order of insertion matters: positions 0 to 3 of tropas are the legionaries and 4 and
        // 5 the archers, and a later test picks the archers by position.
        for (int i = 0; i < 4; ++i) {
            tropas.push_back(Miembro("LEGIONARIO", 12.0f, 8.0f + 4.0f * float(i)));
        }
        for (int i = 0; i < 2; ++i) {
            tropas.push_back(Miembro("SAGITARIO", 8.0f, 10.0f + 6.0f * float(i)));
        }
        Enemigo("HACHERO_GERMANO", 20.0f, 10.0f);
        Enemigo("GUERRERO_GALO", 20.0f, 18.0f);
        Enemigo("ARQUERO_BARBARO", 26.0f, 14.0f);
        HastaEvaluacion();
        // Cursor 1 means that the first archer troop has been handled and the second is next: the
        // pass is cut between two entries of the same list, with work both done and pending.
        for (int i = 0; i < 40 && !(Modo()->DarEtapa() == CModoCombateListo::ETAPA_ASIGNACION &&
                                    Modo()->DarPasoAsignacion() ==
                                        CModoCombateListo::ASIGNACION_DISTANCIA &&
                                    Modo()->DarCursorDistancia() == 1);
             ++i) {
            Pasos(1);
        }
        ASSERT_EQ(Modo()->DarCursorDistancia(), 1);
    }
    // The group's pass to its end, then what every troop was told and does.
    std::vector<float> Terminar(CBatallon* cual) {
        // The group is a parameter so that a loaded copy can finish the pass. The troops are still
        // those of the fixture's world, which both groups command by handle.
        auto* modo = static_cast<CModoCombateListo*>(cual->DarMovimientoGrupo()->DarModo());
        for (int i = 0; i < 40 && modo->DarEtapa() != CModoCombateListo::ETAPA_INACTIVA; ++i) {
            Pasos(1, cual);
        }
        std::vector<float> ordenes;
        for (const CTropa* tropa : tropas) {
            const TMiembroBatallon* miembro = cual->DarMiembro(tropa->DarHandle());
            const TVector2D destino = DarDestinoTropa(tropa);
            // Six numbers per troop: the instruction's kind and target, the attack target, the
            // control state and the two coordinates of the destination. Two runs are alike only if
            // all of them match exactly.
            ordenes.insert(ordenes.end(),
                           {float(miembro->instruccion.tipo), float(miembro->instruccion.id),
                            float(DarObjetivoAtaqueTropa(tropa)),
                            float(tropa->DarControl().DarEstado()), destino.x, destino.z});
        }
        return ordenes;
    }

    std::vector<CTropa*> tropas;
};

TEST_F(ModoCombateListoGuardadoTest, ALoadMidPassGivesTheOrdersOfTheUnbrokenRun) {
    Escenario();
    const std::vector<float> seguida = Terminar(grupo);
    ASSERT_FALSE(seguida.empty());

    // The fixture is rebuilt by hand so the second run starts from an untouched world. The troop
    // pointers belong to the old world and must be dropped before Escenario fills the list again.
    TearDown();
    tropas.clear();
    SetUp();
    Escenario();
    const prueba::TBytesArchivo guardado = GuardarGrupo(grupo, ruta);
    CBatallon leido;
    ASSERT_EQ(CargarGrupo(&leido, ruta, guardado), 0);
    auto* modo = static_cast<CModoCombateListo*>(leido.DarMovimientoGrupo()->DarModo());
    ASSERT_NE(modo, nullptr);
    EXPECT_EQ(modo->DarEtapa(), CModoCombateListo::ETAPA_ASIGNACION);
    EXPECT_EQ(modo->DarCursorDistancia(), 1);
    EXPECT_EQ(modo->DarNumDistancia(), 2);
    EXPECT_NE(modo->DarArea(), nullptr);
    // This comes before the pass is finished, since any step would change the state and with it
    // the bytes.
    EXPECT_EQ(GuardarGrupo(&leido, ruta), guardado) << "save, load, save: the same bytes";
    EXPECT_EQ(Terminar(&leido), seguida);
    // The loaded group is a local of the test, so the test ends it itself while the world is still
    // there.
    leido.End();
}

TEST_F(ModoCombateListoGuardadoTest, ATroopLeavingMidPassLeavesTheRangedArrayAndTheCursorFollows) {
    Escenario();
    const CTropa* primera = tropas[4];
    const CTropa* segunda = tropas[5];
    ASSERT_TRUE(grupo->QuitarTropa(primera->DarHandle()));
    EXPECT_EQ(Modo()->DarNumDistancia(), 1);
    // The list shrinks from two to one and the cursor goes from 1 to 0, where the second archers
    // now are. Left at 1 it would equal the count, and they would be passed over.
    EXPECT_EQ(Modo()->DarCursorDistancia(), 0) << "it pointed past the removed troop";
    // The pass goes on with the one left and ends.
    for (int i = 0; i < 10 && Modo()->DarEtapa() != CModoCombateListo::ETAPA_INACTIVA; ++i) {
        Pasos(1);
    }
    EXPECT_EQ(Modo()->DarEtapa(), CModoCombateListo::ETAPA_INACTIVA);
    EXPECT_NE(grupo->DarMiembro(segunda->DarHandle()), nullptr);
}

// Cut short, or with a count, an index or a slot that lies, a saved pass fails to load, without
// a crash or a leak.
TEST_F(ModoCombateListoGuardadoTest, DamagedPassesFailTheLoad) {
    Escenario();
    // The save has to hold candidates for the damage to reach them, so the pass is taken on to its
    // follow-up step, before they are discarded.
    for (int i = 0;
         i < 40 && Modo()->DarPasoAsignacion() != CModoCombateListo::ASIGNACION_SEGUIMIENTO; ++i) {
        Pasos(1);
    }
    const int32_t candidatos = Modo()->DarNumCandidatos();
    const int32_t registros = Modo()->DarNumRegistros();
    ASSERT_GT(candidatos, 0);
    const prueba::TBytesArchivo guardado = GuardarGrupo(grupo, ruta);
    // The pass's counts: candidates, records, then the candidates' count and capacity.
    prueba::TBytesArchivo marca;
    for (uint32_t valor :
         {uint32_t(candidatos), uint32_t(registros), uint32_t(candidatos), 1000u}) {
        prueba::Anyadir32(&marca, valor);
    }
    // The pass's place in the save depends on all that is written before it, so it is found by its
    // run of four counts instead of by a fixed offset.
    const auto donde = std::search(guardado.begin(), guardado.end(), marca.begin(), marca.end());
    ASSERT_NE(donde, guardado.end());
    const size_t base = size_t(donde - guardado.begin());
    // The first candidate: score, distance, slot presence and index, record index.
    const size_t hueco = base + 16 + 9;
    // The slot index comes after the score (4 bytes), the distance (4) and the presence byte (1),
    // hence the 9 past the 16 bytes of counts; the record index follows the slot's four bytes.
    const size_t registro = hueco + 4;
    struct TCaso {
        const char* nombre;
        // Each change is an offset and the value to write there; no changes at all means that the
        // save is cut. The candidates' count is stored twice, so its case alters both places and
        // the two still agree.
        std::vector<std::pair<size_t, uint32_t>> cambios;
    };
    const TCaso casos[] = {
        {"1001 candidates", {{base, 1001}, {base + 8, 1001}}},
        {"161 records", {{base + 4, 161}}},
        {"a slot past the used ones", {{hueco, 79}}},
        {"a record past the array", {{registro, 500}}},
        {"cut short", {}},
    };
    for (const TCaso& caso : casos) {
        prueba::TBytesArchivo danyado = guardado;
        for (const auto& [posicion, valor] : caso.cambios) {
            // The values go in low byte first, as the save stores them.
            for (int b = 0; b < 4; ++b) danyado[posicion + b] = uint8_t(valor >> (8 * b));
        }
        // Forty bytes are the 16 of the counts and 24 more, so the file ends while the candidates
        // are being read.
        if (caso.cambios.empty()) danyado.resize(base + 40);
        CBatallon leido;
        EXPECT_NE(CargarGrupo(&leido, ruta, danyado), 0) << caso.nombre;
        // Ended after the failed load as well, to let go of whatever was read before the damage
        // was met.
        leido.End();
    }
}
