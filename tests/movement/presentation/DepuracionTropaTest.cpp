// The troop body's markers and debug view: status markers that linger, the mirage mark, the
// shared water ring, the model and markers hidden where the local player does not see, the line
// to the target while Shift is held, and the slots, heading, special soldiers and sight drawn.
#include <algorithm>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "combat/ComportamientoTropa.h"
#include "map/SegmentoMuralla.h"
#include "movement/presentation/DepuracionTropa.h"
#include "movement/presentation/IconosTropa.h"
#include "tests/movement/ModeloPrueba.h"
#include "tests/movement/presentation/PresentacionPrueba.h"
#include "world/MapaVisibilidad.h"

namespace {

// Tests change one thing about a troop, run a frame and compare the handles the body holds with
// what the recording scene noted for them. A handle id of 0 stands for no effect.
class DepuracionTropaTest : public prueba::CPresentacionPrueba {
protected:
    // A frame at the end of the tick: the drawn position is the troop's.
    static void Frame(CTropa* tropa) {
        tropa->DarCuerpoDepuracion()->ActualizarInterpolado(1.0f, 0.0f);
    }
    // Searches the ids the recording scene saw released. A test must copy the id beforehand, since
    // the body's own handle is back at 0 by then.
    bool Liberado(int32_t id) const {
        const std::vector<int32_t>& liberados = escenario.marcas.liberados;
        return std::find(liberados.begin(), liberados.end(), id) != liberados.end();
    }
};

// Each row switches its condition on for one frame, then off, and counts the frames the marker
// outlives it: still there after espera frames, gone on the next. With an espera of 1, the second
// frame without the condition releases it.
TEST_F(DepuracionTropaTest, StatusMarkersStandOverTheTroopWhileTheirConditionHoldsThenLinger) {
    const struct {
        const char* caso;
        int32_t tipo;
        std::function<void(CTropa*, bool)> poner;
        size_t puntos;
        int32_t espera;
    } casos[] = {
        {"healing", MARCADOR_CURACION, [](CTropa* t, bool si) { t->SumarCuraciones(si ? 1 : -1); },
         4, kEsperaMarcador},
        {"mana theft", MARCADOR_ROBO_MANA,
         [](CTropa* t, bool si) { t->SumarRobosMana(si ? 2 : -2); }, 4, kEsperaMarcador},
        // None of the set-aside soldiers is paralysed: the marker has no points.
        {"set aside", MARCADOR_APARTADAS,
         [](CTropa* t, bool si) {
             // Both branches read the list's head, so a soldier set aside must still be in the
             // troop's list when the condition is switched off.
             CUnidad* unidad = t->DarUnidades().DarCabeza()->elemento;
             if (si) {
                 // The same soldier is set aside twice on purpose: the single QuitarUnidad below
                 // must end the condition, with no second entry keeping the marker up.
                 t->ApartarUnidad(unidad);
                 t->ApartarUnidad(unidad);
             } else {
                 // Once out of the troop the soldier belongs to the test, which deletes it.
                 t->QuitarUnidad(unidad);
                 delete unidad;
             }
         },
         0, 1},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        CTropa* tropa = Mostrada(5.0f, 6.0f);
        const CDepuracionTropa* cuerpo = tropa->DarCuerpoDepuracion();
        Frame(tropa);
        EXPECT_EQ(cuerpo->DarMarcador(caso.tipo).efecto.id, 0);
        caso.poner(tropa, true);
        Frame(tropa);
        // Kept for the rest of the row, as the released marker can no longer tell which effect it
        // held.
        const int32_t id = cuerpo->DarMarcador(caso.tipo).efecto.id;
        ASSERT_NE(id, 0);
        EXPECT_EQ(cuerpo->DarMarcador(caso.tipo).efecto.tipo, kEfectoMarcadorEstado);
        const TParametrosEfecto& parametros = Efectos().configuraciones[id].at(caso.tipo);
        EXPECT_EQ(parametros.numero, 9);
        EXPECT_EQ(parametros.valores[2], 7.0f);
        EXPECT_EQ(Efectos().colocado[id].y, cuerpo->DarPosicionDibujo().y + 0.15f);
        EXPECT_EQ(Efectos().puntos[id].size(), caso.puntos);
        // The other status markers must stay at 0, so one condition cannot light another's marker.
        for (int32_t otro = 0; otro < kNumMarcadoresEstado; otro++) {
            EXPECT_EQ(cuerpo->DarMarcador(otro).efecto.id != 0, otro == caso.tipo) << otro;
        }

        caso.poner(tropa, false);
        for (int32_t frame = 0; frame < caso.espera; frame++) {
            Frame(tropa);
            ASSERT_EQ(cuerpo->DarMarcador(caso.tipo).efecto.id, id) << "lingering, frame " << frame;
        }
        Frame(tropa);
        EXPECT_EQ(cuerpo->DarMarcador(caso.tipo).efecto.id, 0);
        EXPECT_TRUE(Liberado(id));
        EXPECT_TRUE(Efectos().puntos[id].empty()) << "the effect holds no point of the body";
    }
}

TEST_F(DepuracionTropaTest, AnAlliedMirageIsMarkedAboveItsDrawnPosition) {
    CCivilizacion* local = Local();
    CTropa* tropa = Mostrada(5.0f, 6.0f);
    // Width and depth differ so that the mark's first value, 3, shows which of the two it was
    // given.
    tropa->PonerFormacion(2.0f, 3.0f);
    const CDepuracionTropa* cuerpo = tropa->DarCuerpoDepuracion();
    tropa->PonerFlags(tropa->DarFlags() | FLAG_TROPA_ESPEJISMO);
    Frame(tropa);
    EXPECT_EQ(cuerpo->DarMarcaEspejismo().id, 0) << "a troop of no civilization";
    tropa->PonerCivilizacion(local);
    Frame(tropa);
    // A copy, because the body clears its own handle when the flag goes and the release is checked
    // by id.
    const TManejadorEfecto marca = cuerpo->DarMarcaEspejismo();
    ASSERT_NE(marca.id, 0);
    EXPECT_EQ(marca.tipo, kEfectoMarcadorEspejismo);
    EXPECT_EQ(Efectos().configuraciones[marca.id].at(0).valores[0], 3.0f);
    EXPECT_EQ(Efectos().colocado[marca.id].y, cuerpo->DarPosicionDibujo().y + 0.5f);
    tropa->PonerFlags(tropa->DarFlags() & ~FLAG_TROPA_ESPEJISMO);
    Frame(tropa);
    EXPECT_EQ(cuerpo->DarMarcaEspejismo().id, 0);
    EXPECT_TRUE(Liberado(marca.id)) << "released at once, without lingering";
    tropa->PonerCivilizacion(nullptr);
}

TEST_F(DepuracionTropaTest, TheSharedWaterRingFollowsTheTroopAndGoesAfterThreeIdleTicks) {
    CTropa* tropa = Mostrada(5.0f, 6.0f);
    CDepuracionTropa* cuerpo = tropa->DarCuerpoDepuracion();
    // The first call launches the ring and later calls hand back the same one while it lives, so
    // callers share a single effect.
    const TManejadorEfecto onda = cuerpo->ObtenerOndaAgua();
    ASSERT_NE(onda.id, 0);
    EXPECT_EQ(onda.tipo, kEfectoOndaAgua);
    EXPECT_EQ(Efectos().lanzados.back().punto.x, cuerpo->DarPosicionAnterior().x);
    EXPECT_EQ(cuerpo->ObtenerOndaAgua().id, onda.id) << "found again while it lives";

    Efectos().activo[onda.id] = true;
    tropa->PonerPosicion3D(CrearVector3(7.0f, 0.0f, 6.0f));
    // Two updates are needed: the ring is put at the previous tick's position and so trails the
    // troop by one.
    cuerpo->Actualizar();
    cuerpo->Actualizar();
    EXPECT_EQ(Efectos().colocado[onda.id].x, 7.0f) << "at the previous tick's position";

    Efectos().activo[onda.id] = false;
    // The limit itself is still tolerated: the ring is held through kTicksOndaInactiva idle
    // updates, and the one after them releases it.
    for (int tick = 0; tick < kTicksOndaInactiva; tick++) {
        cuerpo->Actualizar();
        ASSERT_EQ(cuerpo->DarOndaAgua().id, onda.id) << tick;
    }
    cuerpo->Actualizar();
    EXPECT_EQ(cuerpo->DarOndaAgua().id, 0);
    EXPECT_TRUE(Liberado(onda.id));

    // An effect that ended by itself is forgotten.
    const TManejadorEfecto otra = cuerpo->ObtenerOndaAgua();
    // The effect is already over in the scene, so the body has to drop its handle without
    // releasing it, unlike the idle ring above.
    Efectos().Terminar(otra.id);
    cuerpo->Actualizar();
    EXPECT_EQ(cuerpo->DarOndaAgua().id, 0);
    EXPECT_FALSE(Liberado(otra.id));
}

TEST_F(DepuracionTropaTest, TheModelAndMarkersHideWhereTheLocalPlayerDoesNotSee) {
    prueba::AnyadirModelo("ESTANDARTE_TROPA", {{"REPOSO", 10}});
    Local();
    mundo.CrearMapasVisibilidad(true, 1);
    CMapaVisibilidad* vista = mundo.DarCivilizacionLocal()->DarMapaVisibilidad();
    ASSERT_NE(vista, nullptr);
    // The point (5.5, 6.5) lies in cell (5, 6), the one whose sight the rows below change.
    CTropa* tropa = Mostrada(5.5f, 6.5f);
    CDepuracionTropa* cuerpo = tropa->DarCuerpoDepuracion();
    ASSERT_EQ(static_cast<CCuerpo*>(cuerpo)->Init("ESTANDARTE_TROPA", &escenario, false), 0);
    ASSERT_TRUE(cuerpo->TieneModelo());
    auto* modelo = escenario.Objeto(escenario.ultimoId);
    // Healing stays on for the whole test, so the marker comes and goes with sight alone.
    tropa->SumarCuraciones(1);

    // What is left of the cell's value beside the kCeldaVistaAhora bit decides: 3 without the bit
    // is seen, while the bit with nothing beside it is not.
    const struct {
        const char* caso;
        uint8_t celda;
        uint32_t depuracion;
        bool visto;
    } casos[] = {
        {"seen now", kCeldaVistaAhora | 1, 0, true},
        {"fading", 3, 0, true},
        {"never seen", 0, 0, false},
        {"the debug word shows all", 0, DEPURACION_ACTIVA | DEPURACION_VER_TODO, true},
        {"the bit alone does not", 0, DEPURACION_VER_TODO, false},
        {"seen now, no viewer left", kCeldaVistaAhora, 0, false},
    };
    // The rows share one body and their order matters: a hidden row after a seen one proves that
    // the marker goes within a single frame, without the usual lingering.
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        vista->PonerCelda(5, 6, caso.celda);
        modo.depuracion = caso.depuracion;
        Frame(tropa);
        EXPECT_EQ(modelo->visible, caso.visto);
        EXPECT_EQ(cuerpo->DarMarcador(MARCADOR_CURACION).efecto.id != 0, caso.visto)
            << "markers go at once where they are not seen";
    }
    // The cell keeps the last row's value, which hides the troop, so the model can show only
    // because of the debug word.
    modo.depuracion = DEPURACION_ACTIVA | DEPURACION_TERRENO_DESCUBIERTO;
    Frame(tropa);
    EXPECT_TRUE(modelo->visible) << "an uncovered terrain shows the model";
}

// The conditions for the line are met one at a time, Shift first and then sight, with a frame
// after each; at the end the civilization is taken away again.
TEST_F(DepuracionTropaTest, ShiftShowsALineToTheTroopItFights) {
    CCivilizacion* local = Local();
    CTropa* tropa = Mostrada(5.0f, 6.0f);
    CTropa* objetivo = Mostrada(9.0f, 6.0f);
    tropa->PonerCivilizacion(local);
    (void)tropa->DarComportamiento()->PonerObjetivoActual(objetivo->DarHandle(), false);
    ASSERT_EQ(tropa->DarComportamiento()->DarIdObjetivoActual(), objetivo->DarHandle());
    Frame(tropa);
    EXPECT_TRUE(escenario.lineas.empty()) << "without Shift";
    Interfaz().shift = true;
    Frame(tropa);
    EXPECT_TRUE(escenario.lineas.empty()) << "the local player does not see the troop";
    // Sight is a mask with one bit per player, at the position of the player's number.
    tropa->PonerMascaraVisibilidad(1u << local->DarJugador());
    Frame(tropa);
    ASSERT_EQ(escenario.lineas.size(), 1u);
    EXPECT_EQ(escenario.lineas[0].puntos[1].x, 9.0f);
    EXPECT_TRUE(escenario.lineas[0].noSeleccionada);
    tropa->PonerCivilizacion(nullptr);
    Frame(tropa);
    // The scene keeps the lines of earlier frames, so a count still at 1 means this frame added
    // none.
    EXPECT_EQ(escenario.lineas.size(), 1u) << "not the local player's troop";
}

TEST_F(DepuracionTropaTest, TheDebugViewDrawsSlotsByWallJointHeadingSpecialsAndSight) {
    CTropa* tropa = Mostrada(10.0f, 10.0f);
    // Three rows of two slots: the first has no wall joint, the second joins a corner and the
    // third a straight section, so each colour should appear on two slots.
    PonerFilas(tropa, 3, 2);
    CSegmentoMuralla esquina;
    esquina.tipo = 1;
    CSegmentoMuralla recta;
    tropa->DarFila(1)->PonerUnionMuralla(&esquina);
    tropa->DarFila(2)->PonerUnionMuralla(&recta);
    CUnidad* centurion = tropa->DarUnidades().DarCabeza()->elemento;
    // One soldier fills both roles, yet only the centurion flag is set below: an id without its
    // flag must draw no line.
    tropa->PonerIdUnidadVinculada(centurion->DarHandle());
    tropa->PonerIdFuenteRegeneracion(centurion->DarHandle());
    tropa->PonerFlags(tropa->DarFlags() | FLAG_TROPA_CON_CENTURION |
                      FLAG_TROPA_EXPLORANDO);
    tropa->DarCuerpoDepuracion()->DibujarDepuracion(&contexto);

    EXPECT_EQ(contexto.Dibujos3D("circulo", COLOR_UNION_ESQUINA).size(), 2u);
    EXPECT_EQ(contexto.Dibujos3D("circulo", COLOR_UNION_RECTA).size(), 2u);
    // Two slots with two strokes each make the 4 lines.
    EXPECT_EQ(contexto.Dibujos3D("linea", COLOR_UNION_RECTA).size(), 4u) << "a cross a slot";
    // The troop's circle and the first row's slots.
    EXPECT_EQ(contexto.Dibujos3D("circulo", COLOR_DEPURACION_BLANCO).size(), 3u);
    const auto rumbo = contexto.Dibujos3D("linea", COLOR_RUMBO);
    ASSERT_EQ(rumbo.size(), 1u);
    // The troop stands at z 10 and the heading line is one cell long, hence 11.
    EXPECT_EQ(rumbo[0].b.z, 11.0f) << "heading 0 looks along z";
    EXPECT_EQ(contexto.Dibujos3D("linea", COLOR_LINEA_CENTURION).size(), 1u);
    EXPECT_TRUE(contexto.Dibujos3D("linea", COLOR_LINEA_MEDICO).empty()) << "no medic flag";
    EXPECT_EQ(contexto.Dibujos3D("circulo", COLOR_EXPLORACION).size(), 3u);
    // The segments are locals of this test, so the rows let go of them before they go out of
    // scope.
    for (int f = 0; f < 3; f++) {
        tropa->DarFila(f)->PonerUnionMuralla(nullptr);
    }
}

}  // namespace
