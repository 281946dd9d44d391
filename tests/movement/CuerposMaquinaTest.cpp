// The machines' bodies: the ram, the mobile ballista, the catapult, the cart and its horses, the
// ladder and the assault tower.
#include <gtest/gtest.h>

#include <cstring>

#include "defs/DefVisual.h"
#include "movement/bodies/CuerpoAriete.h"
#include "movement/bodies/CuerpoBallestaMovil.h"
#include "movement/bodies/CuerpoCarro.h"
#include "movement/bodies/CuerpoCatapulta.h"
#include "movement/bodies/CuerpoEscala.h"
#include "movement/bodies/CuerpoTorreAsalto.h"
#include "structures/OcupacionTorreAsalto.h"
#include "tests/movement/CuerposPrueba.h"
#include "troops/ControlTropa.h"

namespace {

using prueba::kTicksGesto;

// Correr and Dotacion change the shared troop rather than a body, so a case calls them before the
// request whose outcome depends on them.
class CuerposMaquinaTest : public prueba::CuerposTest {
public:
    // The flag is OR-ed in, which keeps the troop's other flags. Nothing in this fixture clears it
    // again, so a later walk on the same troop would still count as running.
    void Correr() { tropa->PonerFlags(tropa->DarFlags() | FLAG_TROPA_CORRIENDO); }
    // Sets how many crew answers the troop still waits for. The cases start it at 2, 1 and 0 to
    // see one answer take it to 1, to 0, and leave it at 0.
    void Dotacion(int32_t numero) { tropa->PonerUnidadesConAccion(numero); }
    // A visual definition over the test model whose wrecked record names that mesh.
    static void Visual(const char* nombre, const char* destruido) {
        auto* visual = CrearDefinicion<TDefVisual>();
        std::strcpy(visual->nombre, nombre);
        // A failed ASSERT returns from this helper only; the calling test goes on, without the
        // definition in the list.
        ASSERT_EQ(visual->normal.Init(0, 4), 0);
        auto* geometria = CrearDefinicion<TGeometriaVisual>();
        std::strcpy(geometria->objeto, "todo");
        // This is the mesh name the assault tower's death test expects to see, so the two must
        // change together.
        std::strcpy(geometria->geometria, "cuerpo");
        ASSERT_EQ(visual->normal.Insertar(geometria, -1), 0);
        std::strcpy(visual->destruido.geometria, destruido);
        // Registered last, after both asserts have passed, so a half-filled definition never
        // reaches the shared list.
        DarListaDefVisuales()->Anyadir(visual);
    }
};

// Each row holds a title, the requests to make, and then the state, the pending request and the
// animation expected afterwards. An animation of -1 means that none was started.
TEST_F(CuerposMaquinaTest, RamGestures) {
    Comprobar<CCuerpoAriete>(
        "ARIETE",
        {
            {"standing plays nothing", [](CUnidad*, CCuerpoAriete* cuerpo) { cuerpo->PonerReposo(); },
             ESTADO_CUERPO_REPOSO, ESTADO_CUERPO_NINGUNO, -1},
            {"an idle in a blow keeps striking; the blow's end marks the stroke done",
             [](CUnidad* unidad, CCuerpoAriete* cuerpo) {
                 cuerpo->Embestir();
                 // Two steps put the blow under way, so the idle and the walk that follow arrive
                 // in the middle of it.
                 Pasos(cuerpo, 2);
                 cuerpo->PonerReposo();
                 cuerpo->PonerAndar();
                 EXPECT_EQ(cuerpo->DarEstado(), ESTADO_CUERPO_EMBESTIR);
                 // The mark must still be clear here. Together with the check after the blow, this
                 // pins it to the end of the stroke and not to its start.
                 EXPECT_EQ(unidad->DarFlags() & kFlagUnidadGolpeHecho, 0u);
                 // The blow has to finish before the mark is read. The row then expects no state
                 // but still ANIM_EMBESTIR: neither refused request is taken up afterwards.
                 ASSERT_GT(HastaQuieto(cuerpo), 0);
                 EXPECT_NE(unidad->DarFlags() & kFlagUnidadGolpeHecho, 0u);
             },
             ESTADO_CUERPO_NINGUNO, ESTADO_CUERPO_NINGUNO, ANIM_EMBESTIR},
            {"a running troop's ram hurries",
             [this](CUnidad*, CCuerpoAriete* cuerpo) {
                 // Running belongs to the troop, not to the body: the request is the same
                 // PonerAndar and the state is still a walk, and only the animation changes.
                 Correr();
                 cuerpo->PonerAndar();
             },
             ESTADO_CUERPO_ANDAR, ESTADO_CUERPO_NINGUNO, ANIM_ANDAR_RAPIDO},
            {"turning left plays the turn backwards",
             [](CUnidad*, CCuerpoAriete* cuerpo) {
                 cuerpo->GirarIzquierda();
                 // A left turn has its own animation number as well as the backwards flag, so both
                 // are checked.
                 EXPECT_NE(cuerpo->DarFlags() & FLAG_CUERPO_ATRAS, 0u);
             },
             ESTADO_CUERPO_GIRAR, ESTADO_CUERPO_NINGUNO, ANIM_GIRAR_ATRAS},
            {"a wreck refuses every request but the fire",
             [](CUnidad*, CCuerpoAriete* cuerpo) {
                 cuerpo->Morir();
                 cuerpo->PonerReposo();
                 cuerpo->PonerAndar();
                 cuerpo->GirarDerecha();
                 cuerpo->Embestir();
                 // Even a second death is asked for, and the row still expects the state and
                 // animation of the first.
                 cuerpo->Morir();
                 // Fire is kept apart from the gestures: the wish is recorded while the state
                 // stays ESTADO_CUERPO_MORIR.
                 cuerpo->PonerFuego(1.0f);
                 EXPECT_TRUE(cuerpo->EsFuegoDeseado());
             },
             ESTADO_CUERPO_MORIR, ESTADO_CUERPO_NINGUNO, ANIM_DESTRUIR},
        });
}

// The ballista has two idle animations, and its troop's behaviour decides between them. It also
// reports back to the troop: a finished load or shot takes one from the crew counter.
TEST_F(CuerposMaquinaTest, MobileBallistaGestures) {
    Comprobar<CCuerpoBallestaMovil>(
        "BALLESTA_MOVIL",
        {
            {"without its troop's attack it stands at rest",
             [](CUnidad*, CCuerpoBallestaMovil* cuerpo) { cuerpo->PonerReposo(); },
             ESTADO_CUERPO_REPOSO, ESTADO_CUERPO_NINGUNO, ANIM_REPOSO},
            {"while its troop's attack lets it move it stands ready",
             [this](CUnidad*, CCuerpoBallestaMovil* cuerpo) {
                 // The behaviour has to exist before the idle is requested, since the idle alone
                 // is what tells this row from the one before it.
                 tropa->CrearComportamiento();
                 ASSERT_NE(tropa->DarComportamiento(), nullptr);
                 cuerpo->PonerReposo();
             },
             ESTADO_CUERPO_REPOSO, ESTADO_CUERPO_NINGUNO, ANIM_REPOSO_ARMA},
            {"a loading ballista turns at once",
             [](CUnidad*, CCuerpoBallestaMovil* cuerpo) {
                 cuerpo->CargarMaquina();
                 EXPECT_EQ(cuerpo->DarAnimacionActual(), ANIM_CARGAR_MAQUINA);
                 // Nothing is stepped between the load and the turn, so the turn must replace the
                 // load immediately. The catapult refuses the same sequence.
                 cuerpo->GirarDerecha();
             },
             ESTADO_CUERPO_GIRAR, ESTADO_CUERPO_NINGUNO, ANIM_GIRAR},
            {"the end of a load is one crew answer",
             [this](CUnidad*, CCuerpoBallestaMovil* cuerpo) {
                 // Starting from 2 shows that the load's end counts down by one: 2 becomes 1,
                 // where a plain reset would give 0.
                 Dotacion(2);
                 cuerpo->CargarMunicionMaquina();
                 ASSERT_GT(HastaQuieto(cuerpo), 0);
                 EXPECT_EQ(tropa->DarUnidadesConAccion(), 1);
             },
             ESTADO_CUERPO_NINGUNO, ESTADO_CUERPO_NINGUNO, ANIM_CARGAR_MUNICION_MAQUINA},
            {"the end of a shot ends the machine's stroke and is one crew answer",
             [this](CUnidad* unidad, CCuerpoBallestaMovil* cuerpo) {
                 Dotacion(1);
                 // The stroke is marked as in progress by hand, so that the end of the shot has
                 // something to clear.
                 PonerFlagsComportamiento(unidad, FLAG_COMPORTAMIENTO_GOLPE_EN_CURSO);
                 cuerpo->DispararMaquina();
                 ASSERT_GT(HastaQuieto(cuerpo), 0);
                 EXPECT_EQ(tropa->DarUnidadesConAccion(), 0);
                 EXPECT_EQ(FlagsComportamiento(unidad) & FLAG_COMPORTAMIENTO_GOLPE_EN_CURSO, 0u);
             },
             ESTADO_CUERPO_NINGUNO, ESTADO_CUERPO_NINGUNO, ANIM_DISPARAR_MAQUINA},
        });
}

// Unlike the ballista, the catapult is locked while it loads. FLAG_CUERPO_BLOQUEADO carries that
// lock, and it must be gone when the load ends or the machine could not move again.
TEST_F(CuerposMaquinaTest, CatapultGestures) {
    Comprobar<CCuerpoCatapulta>(
        "CATAPULTA",
        {
            {"a loading catapult ignores walks and turns until the load ends",
             [](CUnidad*, CCuerpoCatapulta* cuerpo) {
                 cuerpo->CargarMaquina();
                 cuerpo->PonerAndar();
                 cuerpo->GirarDerecha();
                 // The idle is refused along with the walk and the turn: state and animation are
                 // still those of the load.
                 cuerpo->PonerReposo();
                 EXPECT_EQ(cuerpo->DarEstado(), ESTADO_CUERPO_CARGAR);
                 EXPECT_EQ(cuerpo->DarAnimacionActual(), ANIM_CARGAR_MAQUINA);
                 EXPECT_NE(cuerpo->DarFlags() & FLAG_CUERPO_BLOQUEADO, 0u);
                 ASSERT_GT(HastaQuieto(cuerpo), 0);
                 EXPECT_EQ(cuerpo->DarFlags() & FLAG_CUERPO_BLOQUEADO, 0u);
                 // The same turn that was ignored during the load is now taken, and it is the one
                 // the row's expected values describe.
                 cuerpo->GirarDerecha();
             },
             ESTADO_CUERPO_GIRAR, ESTADO_CUERPO_NINGUNO, ANIM_GIRAR},
            {"a stray answer leaves the crew counter at 0",
             [this](CUnidad*, CCuerpoCatapulta* cuerpo) {
                 // With nobody awaited, the shot's end would take the counter from 0 to -1 if it
                 // were not held at 0.
                 Dotacion(0);
                 cuerpo->DispararMaquina();
                 ASSERT_GT(HastaQuieto(cuerpo), 0);
                 EXPECT_EQ(tropa->DarUnidadesConAccion(), 0);
             },
             ESTADO_CUERPO_NINGUNO, ESTADO_CUERPO_NINGUNO, ANIM_DISPARAR_MAQUINA},
            {"its death clears the lock and breaks it apart",
             [](CUnidad*, CCuerpoCatapulta* cuerpo) {
                 cuerpo->DispararMaquina();
                 // Death is asked for straight after the shot begins, without waiting for it to
                 // finish, and must still win.
                 cuerpo->Morir();
             },
             ESTADO_CUERPO_MORIR, ESTADO_CUERPO_NINGUNO, ANIM_DESTRUIR},
        });
}

// The cart and its horses share one body class. The unit's type and its position in the team
// decide which idle and which death it plays.
TEST_F(CuerposMaquinaTest, CartAndHorseGestures) {
    Tipo("CARRO")->tipoEspecial = ESPECIAL_MAQUINA;
    Tipo("CARRO", "CABALLO_CARRO");
    struct Caso {
        const char* nombre;
        const char* tipo;
        int16_t posicion;
        int32_t reposo;
        int32_t muerte;
    };
    // The cart is deliberately given the second horse's position and still expects the plain
    // animations: the position picks the variant for horses only.
    const Caso casos[] = {
        {"the cart", "CARRO", POSICION_CABALLO_2, ANIM_REPOSO, ANIM_MORIR},
        {"the first horse", "CABALLO_CARRO", POSICION_CABALLO_1, ANIM_REPOSO, ANIM_MORIR},
        {"the second horse", "CABALLO_CARRO", POSICION_CABALLO_2, ANIM_REPOSO_1, ANIM_MORIR_1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        CUnidad* unidad = Soldado("CARRO", 5.5f, 5.5f, c.tipo);
        // The position is set before the idle is requested, because the animation depends on it.
        unidad->PonerPosicionDotacion(c.posicion);
        auto* cuerpo = Cuerpo<CCuerpoCarro>(unidad);
        cuerpo->PonerReposo();
        EXPECT_EQ(cuerpo->DarAnimacionActual(), c.reposo);
        cuerpo->Morir();
        EXPECT_EQ(cuerpo->DarEstado(), ESTADO_CUERPO_MORIR);
        EXPECT_EQ(cuerpo->DarAnimacionActual(), c.muerte) << "no visual definition";
        ASSERT_GT(HastaQuieto(cuerpo), 0);
        // The unit is marked as finished dying once the death animation has run out.
        EXPECT_NE(unidad->DarFlags() & FLAG_UNIDAD_MUERTE_TERMINADA, 0u);
    }
}

// ESTADO_CUERPO_REPOSO covers three situations here, told apart by the animation: -1 when lying,
// ANIM_REPOSO when carried and ANIM_COLOCAR when placed.
TEST_F(CuerposMaquinaTest, LadderGestures) {
    Comprobar<CCuerpoEscala>(
        "ESCALA",
        {
            {"lying, it plays nothing", [](CUnidad*, CCuerpoEscala* cuerpo) { cuerpo->PonerReposo(); },
             ESTADO_CUERPO_REPOSO, ESTADO_CUERPO_NINGUNO, -1},
            {"taken up, it is carried and sways",
             [](CUnidad* unidad, CCuerpoEscala* cuerpo) {
                 cuerpo->CogerEscala();
                 EXPECT_EQ(cuerpo->DarAnimacionActual(), ANIM_COGER);
                 // No idle is requested: the ladder passes from being taken up to its idle by
                 // itself, and by then the unit carries it.
                 ASSERT_GT(Hasta(cuerpo, ESTADO_CUERPO_REPOSO), 0);
                 EXPECT_NE(unidad->DarFlags() & FLAG_UNIDAD_LLEVA_ESCALA, 0u);
             },
             ESTADO_CUERPO_REPOSO, ESTADO_CUERPO_NINGUNO, ANIM_REPOSO},
            {"placed, it holds the last frame of its placing through every idle",
             [](CUnidad* unidad, CCuerpoEscala* cuerpo) {
                 // The carried mark is set directly instead of going through CogerEscala, so
                 // placing the ladder has a mark to remove.
                 unidad->PonerFlags(unidad->DarFlags() | FLAG_UNIDAD_LLEVA_ESCALA);
                 cuerpo->ColocarEscala();
                 ASSERT_GT(Hasta(cuerpo, ESTADO_CUERPO_REPOSO), 0);
                 EXPECT_NE(unidad->DarFlags() & kFlagUnidadEscalaColocada, 0u);
                 EXPECT_EQ(unidad->DarFlags() & FLAG_UNIDAD_LLEVA_ESCALA, 0u);
                 const int32_t frame = cuerpo->DarFrameActual();
                 // Frames count from 0, so with 10 frames the last one is 9.
                 EXPECT_GE(frame, cuerpo->DarNumFramesActual() - 1);
                 // Time passes and an idle is requested three times over; a ladder that restarted
                 // or moved on would show another frame.
                 for (int i = 0; i < 3; i++) {
                     Pasos(cuerpo, kTicksGesto);
                     cuerpo->PonerReposo();
                     EXPECT_EQ(cuerpo->DarFrameActual(), frame);
                 }
             },
             ESTADO_CUERPO_REPOSO, ESTADO_CUERPO_NINGUNO, ANIM_COLOCAR},
        });
}

TEST_F(CuerposMaquinaTest, AssaultTowerGestures) {
    // The bridge flag and the exit style live in the troop's occupation, not in the body, so the
    // rows keep this pointer to watch what the ramp does to it.
    auto* torre = new COcupacionTorreAsalto;
    tropa->PonerOcupacion(torre);
    Comprobar<CCuerpoTorreAsalto>(
        "TORRE_ASALTO",
        {
            {"the lowered ramp opens the carrier's bridge; an idle waits for it",
             [torre](CUnidad*, CCuerpoTorreAsalto* cuerpo) {
                 cuerpo->BajarRampa();
                 cuerpo->PonerReposo();
                 EXPECT_EQ(cuerpo->DarEstado(), ESTADO_CUERPO_BAJAR_RAMPA);
                 // The exit style changes as soon as the ramp starts down, whereas the bridge
                 // opens only at the end of the movement, when the style changes back.
                 EXPECT_STREQ(torre->DarEstiloSalida(), kEstiloSalidaAbajo);
                 ASSERT_GT(HastaQuieto(cuerpo), 0);
                 EXPECT_NE(torre->DarFlags() & kOcupacionPuenteAbierto, 0u);
                 EXPECT_STREQ(torre->DarEstiloSalida(), kEstiloSalidaArriba);
             },
             ESTADO_CUERPO_BAJAR_RAMPA, ESTADO_CUERPO_NINGUNO, ANIM_BAJAR_RAMPA},
            {"the raised ramp closes it and lets the troop form",
             [this, torre](CUnidad*, CCuerpoTorreAsalto* cuerpo) {
                 // The bridge is opened by hand so that raising the ramp has something to close.
                 torre->PonerPuenteAbierto(true);
                 // Taken beforehand so that the check is relative: exactly one more forming order,
                 // whatever the count was.
                 const int32_t formados = tropa->DarControl().DarNumFormar();
                 cuerpo->SubirRampa();
                 ASSERT_GT(HastaQuieto(cuerpo), 0);
                 EXPECT_EQ(torre->DarFlags() & kOcupacionPuenteAbierto, 0u);
                 EXPECT_EQ(tropa->DarControl().DarNumFormar(), formados + 1);
             },
             ESTADO_CUERPO_SUBIR_RAMPA, ESTADO_CUERPO_NINGUNO, ANIM_SUBIR_RAMPA},
            {"it turns at once",
             [](CUnidad*, CCuerpoTorreAsalto* cuerpo) {
                 cuerpo->PonerAndar();
                 cuerpo->GirarDerecha();
             },
             ESTADO_CUERPO_GIRAR, ESTADO_CUERPO_NINGUNO, ANIM_GIRAR},
            {"the carrier's bridge order lowers the ramp, and raises it again once it lies",
             [this](CUnidad* unidad, CCuerpoTorreAsalto* cuerpo) {
                 // This replaces the troop's occupation, so rows that check `torre` have to run
                 // before this one.
                 auto* carro = new COcupacionTorreAsalto;
                 tropa->PonerOcupacion(carro);
                 const float entrada[3] = {0.0f, 0.0f, 0.0f};
                 ASSERT_EQ(carro->InitTropa(tropa, entrada), 0);
                 // The order is given to the carrier but observed on the body. The carrier gets
                 // the troop in InitTropa, and the troop gets the machine's handle here.
                 tropa->PonerIdMaquina(unidad->DarHandle());
                 carro->AccionarPuente();
                 EXPECT_EQ(cuerpo->DarEstado(), ESTADO_CUERPO_BAJAR_RAMPA);
                 EXPECT_EQ(cuerpo->DarAnimacionActual(), ANIM_BAJAR_RAMPA);
                 ASSERT_GT(HastaQuieto(cuerpo), 0);
                 EXPECT_TRUE(carro->PuenteAbierto());
                 // The same call works both ways: with the bridge open it raises the ramp, with it
                 // closed it lowers it.
                 carro->AccionarPuente();
                 EXPECT_EQ(cuerpo->DarEstado(), ESTADO_CUERPO_SUBIR_RAMPA);
                 ASSERT_GT(HastaQuieto(cuerpo), 0);
                 EXPECT_FALSE(carro->PuenteAbierto()) << "the raised ramp left the bridge open";
                 // Removes the handle so that the troop does not go on naming this row's unit as
                 // its machine.
                 tropa->PonerIdMaquina(-1);
             },
             ESTADO_CUERPO_SUBIR_RAMPA, ESTADO_CUERPO_NINGUNO, ANIM_SUBIR_RAMPA},
        });
}

TEST_F(CuerposMaquinaTest, ATowerWithoutAWreckedMeshShowsItsFirstModelsMeshAsItDies) {
    Visual("torre", "");
    Tipo("TORRE_ASALTO");
    // The type refers to its visual definition by name, so this must match the name given to
    // Visual.
    std::strcpy(Tipo("TORRE_ASALTO")->motor, "torre");
    // The recording scene is installed before the body is created, so that the body gets a graphic
    // object from it.
    mundo.PonerEscenarioVisual(&registro);
    auto* cuerpo = Cuerpo<CCuerpoTorreAsalto>("TORRE_ASALTO");
    auto* grafico = static_cast<prueba::CObjetoGraficoRegistro*>(cuerpo->DarGrafico());
    ASSERT_NE(grafico, nullptr);
    // Forgets any mesh named while the body was being created; what is read below can then only
    // come from the death.
    grafico->nombreObjeto.clear();
    cuerpo->Morir();
    EXPECT_EQ(grafico->nombreObjeto, "cuerpo");
    EXPECT_EQ(cuerpo->DarAnimacionActual(), ANIM_DESTRUIR);
}

// Covers the fire's threshold and a difference between bodies: the ram passes the starting
// intensity on to its effect, while the tower leaves it alone until a later request.
TEST_F(CuerposMaquinaTest, FireIsWantedFromIntensityZeroAndTheTowersFireKeepsItsIntensity) {
    mundo.PonerEscenarioVisual(&registro);
    struct Caso {
        const char* base;
        bool apagado;  // the fire starts at intensity 0
        float tamanyo;
    };
    for (const Caso& c : {Caso{"ARIETE", true, 1.5f}, Caso{"TORRE_ASALTO", false, 8.0f}}) {
        SCOPED_TRACE(c.base);
        CUnidad* unidad = Soldado(c.base);
        CCuerpoUnidad* cuerpo = unidad->DarCuerpo();
        // A negative intensity means no fire, while 0 already counts as a fire that is wanted.
        cuerpo->PonerFuego(-1.0f);
        EXPECT_FALSE(cuerpo->EsFuegoDeseado());
        cuerpo->PonerFuego(0.0f);
        EXPECT_TRUE(cuerpo->EsFuegoDeseado());
        // The effect's id is read after an interpolated update, and a nonzero id shows that the
        // effect exists.
        cuerpo->ActualizarInterpolado(0.5f, 0.5f);
        const int32_t id = cuerpo->DarFuego().id;
        ASSERT_NE(id, 0);
        // count looks without inserting, so 0 really means that no intensity was ever sent.
        EXPECT_EQ(registro.efectos.intensidad.count(id), c.apagado ? 1u : 0u);
        EXPECT_EQ(registro.efectos.configuraciones[id][0].valores[2], c.tamanyo);
        cuerpo->PonerFuego(0.75f);
        // No update comes in between: with the effect already there, a new intensity reaches it
        // directly, for the tower too.
        EXPECT_EQ(registro.efectos.intensidad[id], 0.75f);
    }
}

}  // namespace
