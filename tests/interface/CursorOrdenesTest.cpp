// The cursor chosen from the armed order, what lies under the pointer and the terrain there; the
// arming and its cancelling; the placement ghost's blink; the reach of the selection; and the
// small orders that hand the selection to the game manager, read back from its outgoing list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orders/Aleatorio.h"
#include "tests/interface/PartidaInterfazPrueba.h"
#include "troops/OrdenTropa.h"

namespace {

// Each test places troops in the small world, arms an order and then reads the interface's state,
// its cursor or the orders left in the manager's list. Cursor runs the frame that the choice of
// cursor depends on.
class CursorOrdenesTest : public PartidaInterfazTest {
protected:
    // The pointer just inside the marker of the troop's first soldier.
    void ApuntarA(const CTropa* tropa) {
        // The troop must have at least one soldier, as the head of the list is used unchecked.
        const CUnidad* soldado = tropa->DarUnidades().DarCabeza()->elemento;
        const TVector3 p = soldado->DarPosicion3D();
        const TPuntoPantalla punto = Pantalla(p.x, p.z);
        // The projected point is cut to whole pixels and moved one on in each axis: 400.7 becomes
        // 401. Right on the marker's edge, rounding could leave the pointer outside it.
        shell.ratonX = int32_t(punto.x) + 1;
        shell.ratonY = int32_t(punto.y) + 1;
    }
    // One frame: the markers, the entity under the pointer and the cursor.
    const char* Cursor() {
        // The cursor is chosen during the update, so reading it without one would give the choice
        // of an earlier frame.
        interfaz.Actualizar(&pantalla.contexto, 0.0f);
        return interfaz.DarCursorElegido();
    }
};

TEST_F(CursorOrdenesTest, TheCursorFollowsTheModeTheTargetAndTheTerrain) {
    // One bit for each terrain type; a set bit closes that terrain to the troop type. Only deep
    // water is closed here, which is why just the deep water rows give "PROHIBIDO".
    tipo->mascaraTerreno = 1u << AGUA_PROFUNDA;
    CDefinicionesTropaPrueba::Unidad("MEDICO", "INFANTERIA_LIGERA", -1, "CUADRO");
    CTropa* propia = Tropa(roma, 6.0f, 6.0f);
    CTropa* medico = Tropa(roma, 4.0f, 4.0f, "MEDICO");
    CTropa* herida = Tropa(roma, 14.0f, 14.0f);
    CTropa* enemiga = Tropa(galia, 14.0f, 6.0f);
    struct TCaso {
        const char* nombre;
        CTropa* seleccionada;
        // Modes in these rows: 0 nothing armed, 1 move, 2 attack, 9 patrol, 10 map warning, 12
        // repair, -1 cancelled; 8 is undefined.
        int32_t modo;
        uint32_t terreno;
        CTropa* bajoPuntero;  // null: open ground at (10, 10)
        bool herir;
        const char* cursor;
    };
    // The rows share one world and run in order, so the wound dealt in the medic row stays. The
    // unwounded case therefore points at propia, and the soldier's row shows that a wounded troop
    // still gives "PROTEGER" when the selected one is no medic.
    const TCaso casos[] = {
        {"armed move over deep water", propia, 1, AGUA_PROFUNDA, nullptr, false, "PROHIBIDO"},
        {"armed move over a reachable meadow", propia, 1, PRADERA, nullptr, false,
         "MOVER_PRADERA"},
        {"armed patrol in a forest", propia, 9, BOSQUE_CERRADO, nullptr, false,
         "PATRULLAR_BOSQUE"},
        {"armed attack on plain ground", propia, 2, NORMAL, nullptr, false, "ATACAR_PREDICADO"},
        {"nothing armed over open ground on a shore", propia, 0, ORILLA, nullptr, false,
         "NORMAL_ORILLA"},
        {"nothing armed over deep water", propia, 0, AGUA_PROFUNDA, nullptr, false, "PROHIBIDO"},
        {"an enemy troop on a shore", propia, 0, ORILLA, enemiga, false, "ATACAR"},
        {"an enemy troop on a meadow", propia, 0, PRADERA, enemiga, false, "ATACAR_PRADERA"},
        {"a lone medic over a wounded troop", medico, 0, NORMAL, herida, true, "CURAR"},
        {"a lone medic over an unwounded troop", medico, 0, NORMAL, propia, false, "PROTEGER"},
        {"a soldier over an own troop", propia, 0, NORMAL, herida, false, "PROTEGER"},
        {"an armed map warning", propia, 10, NORMAL, nullptr, false, "AVISO"},
        {"an armed repair no selected troop can make is cancelled", propia, 12, NORMAL, nullptr,
         false, "NORMAL"},
        {"a cancelled order", propia, -1, PRADERA, nullptr, false, "NORMAL"},
        {"an undefined mode", propia, 8, PRADERA, nullptr, false, "NORMAL"},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        PonerTerreno(caso.terreno);
        // -1 clears the whole selection, leaving just the troop of the row selected; the medic
        // rows depend on the medic being alone.
        interfaz.DeseleccionarTipo(-1);
        interfaz.SeleccionarEnte(caso.seleccionada, true);
        if (caso.herir) caso.bajoPuntero->DarUnidades().DarCabeza()->elemento->RecibirDanyo(3);
        interfaz.ArmarOrden(caso.modo);
        if (caso.bajoPuntero != nullptr) {
            ApuntarA(caso.bajoPuntero);
        } else {
            // No troop stands at this point, so the cursor depends on the mode and the terrain
            // alone.
            Puntero(10.0f, 10.0f);
        }
        EXPECT_STREQ(Cursor(), caso.cursor);
    }
}

TEST_F(CursorOrdenesTest, AnOrderTheSelectionCanNoLongerGiveIsCancelledAtThePanelsRebuild) {
    CTropa* propia = Tropa(roma, 6.0f, 6.0f);
    Puntero(10.0f, 10.0f);
    struct TCaso {
        const char* nombre;
        bool seleccionar;
        int32_t modo;
        int32_t despues;
    };
    // -1 means cancelled, which is not the 0 that DesarmarOrden leaves. With nothing selected an
    // attack is cancelled but a move stays.
    const TCaso casos[] = {
        {"no troop repairs", true, 12, -1},
        {"nobody builds the structure", true, 13, -1},
        {"nobody has the ability", true, 14, -1},
        {"a move the troop can make", true, 1, 1},
        {"an attack with nothing selected", false, 2, -1},
        {"a move with nothing selected stays", false, 1, 1},
        {"a warning stays", true, 10, 10},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        interfaz.DeseleccionarTipo(-1);
        if (caso.seleccionar) interfaz.SeleccionarEnte(propia, true);
        interfaz.ArmarOrden(caso.modo);
        interfaz.PonerNombreOrden("CURACION_RAPIDA");
        // The check belongs to the rebuild of the panel: this call asks for the rebuild and the
        // frame run by Cursor carries it out. Both are needed before the mode is read.
        interfaz.RefrescarSeleccion();
        Cursor();
        EXPECT_EQ(interfaz.DarModoOrden(), caso.despues);
    }
}

TEST_F(CursorOrdenesTest, DisarmingClearsTheKeptShiftModeAndArmingTheBuildClearsThePress) {
    Tropa(roma, 6.0f, 6.0f);
    // A press, a drag and a heading are put in place first, so that the values read after arming
    // show a clearing and not just the initial state.
    interfaz.EmpezarPulsacion(500.0f, 300.0f);
    interfaz.PonerFlagsInterfaz(interfaz.DarFlags() | IJ_ESPERA_MAYUSCULAS | IJ_ARRASTRE);
    interfaz.PonerRumboPrevio(1.5f);
    interfaz.ArmarConstruccion("NO_EXISTE");
    // The name is not looked up when arming: a structure that does not exist still gives mode 13
    // and is kept as given.
    EXPECT_EQ(interfaz.DarModoOrden(), 13);
    // -1 in the point means that no press is recorded.
    EXPECT_EQ(interfaz.DarResultadoPulsacion().punto[0], -1.0f);
    EXPECT_EQ(interfaz.DarFlags() & IJ_ARRASTRE, 0u);
    EXPECT_EQ(interfaz.DarRumboPrevio(), 0.0f);
    EXPECT_STREQ(interfaz.DarNombreEstructura(), "NO_EXISTE");
    EXPECT_EQ(interfaz.DarEstadoConstruccion(), 1);

    interfaz.DesarmarOrden();
    EXPECT_EQ(interfaz.DarModoOrden(), 0);
    EXPECT_EQ(interfaz.DarFlags() & IJ_ESPERA_MAYUSCULAS, 0u);
    EXPECT_EQ(interfaz.DarEstadoConstruccion(), -1);
    EXPECT_STREQ(interfaz.DarNombreEstructura(), "");
}

TEST_F(CursorOrdenesTest, AStructureNameLongerThanTheBuildOrderCarriesIsCut) {
    const std::string largo(300, 'T');
    interfaz.ArmarConstruccion(largo.c_str());
    // Of the 300 letters the first 255 stay. Building the string from the pointer reads up to the
    // terminator, so the cut name must also end with one.
    EXPECT_EQ(std::string(interfaz.DarNombreEstructura()), largo.substr(0, 255));
}

TEST_F(CursorOrdenesTest, TheGhostTogglesOnEverySixthFrame) {
    std::string fases;
    for (int i = 0; i < 18; i++) {
        interfaz.ParpadearFantasma();
        fases += (interfaz.DarFlags() & IJ_FANTASMA_VISIBLE) != 0 ? '1' : '0';
    }
    // The ghost starts hidden and toggles on calls 1, 7 and 13: shown for six calls, hidden for
    // six, shown again. Calls are counted, not time.
    EXPECT_EQ(fases, "111111000000111111");
}

TEST_F(CursorOrdenesTest, TheSelectionReachesOnlyCellsEveryTroopMayEnter) {
    CTropa* propia = Tropa(roma, 6.0f, 6.0f);
    interfaz.SeleccionarEnte(propia, true);
    PonerTerreno(PRADERA);
    // Both words of the cell are written, so no part of it keeps the meadow set above.
    mundo.DarMapa().DarCasilla(12, 12).palabra[0] = PonerTipoTerreno(0, AGUA_PROFUNDA);
    mundo.DarMapa().DarCasilla(12, 12).palabra[1] = PonerTipoTerreno(0, AGUA_PROFUNDA);
    const std::vector<TRefEnte*>& seleccion = interfaz.DarSeleccion();
    // The whole part of a coordinate is its cell: (11.5, 12.5) lies in cell (11, 12), beside the
    // water, and (12.5, 12.5) in the water cell itself.
    EXPECT_TRUE(interfaz.PuedenIrA(seleccion, 11.5f, 12.5f, -1, 0));
    EXPECT_FALSE(interfaz.PuedenIrA(seleccion, 12.5f, 12.5f, -1, 0));
    EXPECT_FALSE(interfaz.PuedenIrA(seleccion, 30.0f, 12.5f, -1, 0)) << "off the map";
    EXPECT_FALSE(interfaz.PuedenIrA(seleccion, 11.5f, 12.5f, 4, 0))
        << "a wall section for a type without a wall formation";
    // The same water cell that was refused above: with an empty selection no troop objects, so the
    // answer is true. A caller that needs a troop has to check for one itself.
    EXPECT_TRUE(interfaz.PuedenIrA({}, 12.5f, 12.5f, -1, 0));
}

TEST_F(CursorOrdenesTest, APressOutOfReachIsRefusedAndAMapPressIsRecorded) {
    CTropa* propia = Tropa(roma, 6.0f, 6.0f);
    interfaz.SeleccionarEnte(propia, true);
    interfaz.ArmarOrden(1);
    PonerTerreno(AGUA_PROFUNDA);
    interfaz.RegistrarPulsacion(12.5f, 12.5f, false, false);
    EXPECT_NE(interfaz.DarFlags() & IJ_PULSACION_ANULADA, 0u);
    EXPECT_EQ(interfaz.DarResultadoPulsacion().punto[0], -1.0f);

    // The water is still there and the press is recorded all the same: with the last argument true
    // the reach does not refuse it.
    interfaz.RegistrarPulsacion(12.5f, 13.5f, false, true);
    EXPECT_EQ(interfaz.DarResultadoPulsacion().punto[0], 12.5f);
    EXPECT_EQ(interfaz.DarResultadoPulsacion().punto[1], 13.5f);

    PonerTerreno(NORMAL);
    interfaz.ArmarConstruccion("CASA");
    // Cleared by hand because the refusal above set it; otherwise the last check would pass on the
    // old value. The ground is normal by now, so the reach cannot be the cause either.
    interfaz.PonerFlagsInterfaz(interfaz.DarFlags() & ~IJ_PULSACION_ANULADA);
    interfaz.RegistrarPulsacion(500.0f, 300.0f, true, false);
    EXPECT_NE(interfaz.DarFlags() & IJ_PULSACION_ANULADA, 0u) << "a build of no troop type";
}

TEST_F(CursorOrdenesTest, AMoveOutOfReachGoesToTheFirstReachableCellOfTheSpiral) {
    CTropa* propia = Tropa(roma, 2.5f, 2.5f);
    interfaz.SeleccionarEnte(propia, true);
    PonerTerreno(AGUA_PROFUNDA);
    // The first leg goes +x, then -z: cell (11, 9) is the spiral's second cell.
    for (uint32_t& palabra : mundo.DarMapa().DarCasilla(11, 9).palabra) {
        palabra = PonerTipoTerreno(0, NORMAL);
    }
    interfaz.OrdenMoverCercano(10.5f, 10.5f, false);
    // From 10.5, one cell along +x gives 11.5 and one along -z gives 9.5, the middle of cell (11,
    // 9). The press and the issued order must agree on this point.
    EXPECT_EQ(interfaz.DarResultadoPulsacion().punto[0], 11.5f);
    EXPECT_EQ(interfaz.DarResultadoPulsacion().punto[1], 9.5f);
    // Sacar also empties the list, so the later call sees only what was issued after this one.
    std::vector<TOrdenLeida> ordenes = gestor.Sacar();
    ASSERT_EQ(ordenes.size(), 1u);
    EXPECT_EQ(ordenes[0].tipo, ORDEN_MOVER_TROPAS);
    EXPECT_EQ(ordenes[0].valores.punto.x, 11.5f);
    EXPECT_EQ(ordenes[0].valores.punto.z, 9.5f);
    EXPECT_EQ(ordenes[0].valores.flags & 0x10, 0x10);

    // Nothing within the ten turns: the clicked point stays, and no troop can go there.
    PonerTerreno(AGUA_PROFUNDA);
    // The point of the first move is dropped, so that -1 below shows that the second move recorded
    // none.
    interfaz.AnularPulsacion();
    interfaz.OrdenMoverCercano(10.5f, 10.5f, true);
    EXPECT_EQ(interfaz.DarResultadoPulsacion().punto[0], -1.0f);
    EXPECT_TRUE(gestor.Sacar().empty());
}

TEST_F(CursorOrdenesTest, TheSmallOrdersHandTheSelectionToTheGameManager) {
    CTropa* propia = Tropa(roma, 6.0f, 6.0f);
    CTropa* ajena = Tropa(galia, 14.0f, 6.0f);
    struct TCaso {
        const char* nombre;
        CTropa* seleccionada;
        bool mayusculas;
        void (*orden)(CInterfazJuego&);
        int32_t tipo;  // -1: nothing issued
        int32_t codigoEncolado;
    };
    // With Shift down an order travels as ORDEN_ENCOLAR_ORDEN and its own code goes inside
    // valores.orden; without Shift it goes out under its own type. The rows with the foreign troop
    // show that each order makes its own test of control: moving freely refuses it, the attitude
    // does not.
    const TCaso casos[] = {
        {"hold position", propia, false, [](CInterfazJuego& i) { i.OrdenMantenerPosicion(true); },
         ORDEN_HOLD_POSITION, 0},
        {"hold position queued", propia, true,
         [](CInterfazJuego& i) { i.OrdenMantenerPosicion(true); }, ORDEN_ENCOLAR_ORDEN,
         OT_MANTENER_POSICION},
        {"move freely queued", propia, true, [](CInterfazJuego& i) { i.OrdenMoverLibremente(); },
         ORDEN_ENCOLAR_ORDEN, OT_MOVER_LIBREMENTE},
        {"a foreign selection gives no order", ajena, false,
         [](CInterfazJuego& i) { i.OrdenMoverLibremente(); }, -1, 0},
        {"the attitude has no controllability test", ajena, false,
         [](CInterfazJuego& i) { i.OrdenCambioActitud(true); }, ORDEN_CAMBIO_ACTITUD, 0},
        {"a map warning goes to the allies", propia, false,
         [](CInterfazJuego& i) { i.EnviarAvisoAliados(3.0f, 4.0f); }, ORDEN_AVISO_MAPA_ALIADOS, 0},
        {"no rally point on a blocked cell", propia, false,
         [](CInterfazJuego& i) { i.PonerPuntoReunion(2.5f, 2.5f); }, -1, 0},
        {"a rally point elsewhere", propia, false,
         [](CInterfazJuego& i) { i.PonerPuntoReunion(3.5f, 3.5f); }, ORDEN_RALLY_POINT, 0},
    };
    // Cell (2, 2) holds the point (2.5, 2.5) of the refused rally point; (3.5, 3.5) falls in cell
    // (3, 3), which stays open.
    mundo.DarMapa().DarCasilla(2, 2).palabra[0] = PonerTipoTerreno(0, BLOQUEADO);
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        interfaz.DeseleccionarTipo(-1);
        interfaz.SeleccionarEnte(caso.seleccionada, true);
        // Set in every row, up as well as down, so a queued row does not leave Shift held for the
        // next.
        eventos.PonerTecla(plat::VK_SHIFT, caso.mayusculas);
        caso.orden(interfaz);
        const std::vector<TOrdenLeida> ordenes = gestor.Sacar();
        if (caso.tipo < 0) {
            EXPECT_TRUE(ordenes.empty());
            continue;
        }
        ASSERT_EQ(ordenes.size(), 1u);
        EXPECT_EQ(ordenes[0].tipo, caso.tipo);
        if (caso.tipo == ORDEN_ENCOLAR_ORDEN) {
            const TOrdenTropa& orden = ordenes[0].valores.orden;
            EXPECT_EQ(orden.codigo, caso.codigoEncolado);
            EXPECT_EQ(orden.notificar, 1);
            EXPECT_EQ(orden.parametro, -1.0f);
            EXPECT_EQ(orden.tipoAccion, -1) << "no action type where none is stated";
        }
    }
    eventos.PonerTecla(plat::VK_SHIFT, false);
}

TEST_F(CursorOrdenesTest, ChoosingTheCursorLeavesTheGameGeneratorAsFound) {
    CTropa* propia = Tropa(roma, 6.0f, 6.0f);
    interfaz.SeleccionarEnte(propia, true);
    // Read after the troop is made and selected, so that only the arming and the frames lie
    // between the two readings. A single draw by either would change the seed.
    const uint32_t antes = DarSemillaAleatorio();
    for (int32_t modo : {0, 1, 2, 9, 12, 13, 14}) {
        interfaz.ArmarOrden(modo);
        Cursor();
    }
    EXPECT_EQ(DarSemillaAleatorio(), antes);
}

}  // namespace
