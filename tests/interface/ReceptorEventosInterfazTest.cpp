// The interface's event handler over the in-game layout and the small world of two
// civilizations: each row sends one event from a control of the layout (the event climbs through
// the screens to the handler the interface installed) with modifier keys held, and checks what
// it did: the armed order mode, the orders read back from the game manager, the camera, the
// selection, the orders page.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/Texto.h"
#include "defs/DefEstructura.h"
#include "defs/DefUnidad.h"
#include "defs/Definiciones.h"
#include "gui/GestorPantallas.h"
#include "interface/BotonGrupoSeleccion.h"
#include "interface/BotonOrden.h"
#include "interface/IconoTropa.h"
#include "interface/MiniMapa.h"
#include "interface/PanelOrdenes.h"
#include "interface/PantallaInfo.h"
#include "interface/PantallaInterfaz.h"
#include "interface/PantallaMapa.h"
#include "interface/PantallaOrdenes.h"
#include "interface/ReceptorEventosInterfaz.h"
#include "platform/KeyCodes.h"
#include "render/device/GestorSuperficies.h"
#include "structures/EstructuraEntrenamiento.h"
#include "structures/OcupacionTorreAsalto.h"
#include "tests/interface/PartidaInterfazPrueba.h"
#include "tests/structures/EstructuraConDuenyoPrueba.h"

namespace {

// Sends control events into a running interface and checks what comes out at the other end: the
// order mode, the orders, the camera and the selection. The fixture starts the interface and keeps
// the orders panel, the minimap and the troops the rows work on. Events enter through Enviar,
// which notifies a control's parent, or through ClicMiniMapa, which uses the minimap's own mouse
// code; the resulting orders are taken out of gestor with Sacar. The rows of the big test share
// one interface, so the loop resets the common state before each row, while troop groups carry
// over from one row to the next.
class ReceptorEventosInterfazTest : public PartidaInterfazTest {
protected:
    // A failed ASSERT here ends SetUp, and gtest then skips the test body, so the rows can use
    // ordenes, mini, primera and segunda without checking them again.
    void SetUp() override {
        PartidaInterfazTest::SetUp();
        ASSERT_EQ(superficies.Init(pantalla.DarRenderDevice(), pantalla.display.DarDirectDraw()),
                  0);
        // The surface manager is initialised and handed to modo before Iniciar runs, so it is
        // already in place while the interface starts.
        modo.superficies = &superficies;
        interfaz.Iniciar();
        auto* pantallaInterfaz = dynamic_cast<CPantallaInterfaz*>(interfaz.DarPantallaInterfaz());
        ASSERT_NE(pantallaInterfaz, nullptr);
        ordenes = pantallaInterfaz->DarPanelOrdenes();
        ASSERT_NE(ordenes, nullptr);
        auto* mapa = dynamic_cast<CPantallaMapa*>(pantallaInterfaz->DarPanelMapa());
        ASSERT_NE(mapa, nullptr);
        mini = mapa->DarMiniMapa();
        ASSERT_NE(mini, nullptr);
        // Two troops of Rome and one of Galia: the rows that count selected troops expect 2 for
        // primera and segunda, so enemiga would show up as a wrong count.
        primera = Tropa(roma, 6.0f, 6.0f);
        segunda = Tropa(roma, 12.0f, 8.0f);
        enemiga = Tropa(galia, 14.0f, 14.0f);
        ASSERT_NE(primera, nullptr);
        ASSERT_NE(segunda, nullptr);
    }
    // Reverse order of SetUp: the base fixture is taken down while the surfaces still exist, then
    // modo drops its pointer, and the manager ends last, so modo never points at an ended manager.
    void TearDown() override {
        PartidaInterfazTest::TearDown();
        modo.superficies = nullptr;
        superficies.End();
    }

    // Replaces the selection: DeselecionarTipo(-1) clears what was selected, then the troops are
    // added one by one. The orders panel is refreshed at the end because the order buttons the
    // rows look up must match the new selection.
    void Seleccionar(const std::vector<CTropa*>& tropas) {
        interfaz.DeseleccionarTipo(-1);
        for (CTropa* tropa : tropas) interfaz.SeleccionarEnte(tropa, true);
        interfaz.ActualizarPanelOrdenes();
    }
    // The event as the control tells its parent.
    static void Enviar(CControlGUI* control, int32_t tipo, int32_t valor) {
        // These ASSERTs return from Enviar alone: the row is marked as failed, but its check step
        // still runs.
        ASSERT_NE(control, nullptr);
        ASSERT_NE(control->DarPadre(), nullptr);
        // The event names the control as its source but is given to the parent, so it starts
        // climbing one level above the control, and the handler can still read the source's id.
        static_cast<void>(control->DarPadre()->NotificarEvento(TEventoGUI{control, tipo, valor}));
    }
    // A press (or release) of the minimap's button at the map point, through the widget.
    void ClicMiniMapa(float mx, float mz, int32_t boton, bool abajo) {
        // MapaAWidget gives a point relative to the widget, so the widget's own position is added
        // before the click. The casts drop the fraction of a pixel, so the map point that comes
        // back can differ slightly from mx, mz; the checks allow 0.2 for it.
        const TPuntoPantalla punto = mini->MapaAWidget(mx, mz);
        static_cast<void>(mini->BotonRaton(int32_t(punto.x) + mini->DarX(),
                                           int32_t(punto.y) + mini->DarY(), abajo ? 1u : 0u,
                                           boton, true));
    }
    CControlGUI* Juego(const char* nombre) const {
        return interfaz.DarPantallaJuego()->BuscarHijo(nombre);
    }
    // A barracks of Rome's at (10, 10), registered with the interface.
    CEstructura* Cuartel() {
        // The definition goes into the list under the name "CUARTEL" before Init is called with
        // that same name. The checks in this method are EXPECTs because an ASSERT cannot be used
        // in a function that returns a value.
        auto* definicion = CrearDefinicion<TDefEstructura>();
        EXPECT_EQ(definicion->PonerValoresPorDefecto(), 0);
        CopiarTextoCortado(definicion->nombre, sizeof definicion->nombre, "CUARTEL");
        definicion->vida = 1000;
        DarListaDefEstructuras()->Anyadir(definicion);
        auto* cuartel = new TEstructuraConDuenyo<CEstructuraEntrenamiento>;
        EXPECT_EQ(cuartel->Init(CrearVector3(10.0f, 0.0f, 10.0f), 0.0f, "CUARTEL", "cuartel",
                                &mundo, 100, 100, 1),
                  0);
        EXPECT_GT(mundo.DarMapa().AnyadirEstructuraPropia(cuartel), 0);
        // The owner is set before the structure is registered, so the interface receives one that
        // already belongs to Rome.
        cuartel->PonerCivilizacion(roma);
        interfaz.RegistrarEnte(cuartel->DarHandle(), TIPO_EA, 1);
        return cuartel;
    }
    // A troop carried by an assault tower of Rome's, and a content icon of the info panel for it.
    CIconoTropa* IconoDeLlevada() {
        // The container flag and the capacities are set before the carrier is created from this
        // definition. The cargo category goes on tipo, the fixture's shared definition, so it
        // stays changed for the rows that follow.
        TDefUnidad* torre = CDefinicionesTropaPrueba::Unidad("TORRE", "TORRE_ASALTO", -1, "CUADRO");
        torre->flags |= FLAG_CONTENEDOR;
        torre->capacidadCarga = 1;
        torre->maxTropas = 2;
        tipo->categoriaCarga = 1;
        CTropa* portadora = mundo.CrearTropa(roma, 0.0f, CrearVector3(16.0f, 0.0f, 16.0f), 1,
                                             "TORRE", "CUADRO", false);
        EXPECT_NE(portadora, nullptr);
        COcupacion* ocupacion = portadora != nullptr ? portadora->DarOcupacion() : nullptr;
        EXPECT_NE(ocupacion, nullptr);
        // With no occupation the icon is null and llevada stays null. Enviar then fails on the
        // null control, no orders are sent, and the row's ASSERT on the order count stops before
        // llevada is read.
        if (ocupacion == nullptr) return nullptr;
        llevada = mundo.CrearTropa(roma, 0.0f, CrearVector3(14.0f, 0.0f, 16.0f), 2, "SOLDADO",
                                   "CUADRO", false);
        // Entry is checked while the troop is still outside; then its outside-a-container flag is
        // cleared, and last it is put into the carrier.
        EXPECT_TRUE(ocupacion->PuedeEntrar(llevada));
        llevada->PonerFlags(llevada->DarFlags() & ~kTropaFueraContenedor);
        ocupacion->MeterTropa(llevada, false);
        // The carrier becomes the whole selection, so the content icon belongs to the one troop
        // selected.
        interfaz.DeseleccionarTipo(-1);
        interfaz.RegistrarEnte(portadora->DarHandle(), TIPO_TROPA, 1);
        interfaz.SeleccionarEnte(portadora, true);
        auto* info = dynamic_cast<CVentanaGUI*>(
            interfaz.DarPantallaInterfaz()->BuscarHijo(CPantallaInfo::kTipo));
        auto* icono = new CIconoTropa;
        EXPECT_EQ(icono->Init(tipo, info, CReceptorEventosInterfaz::ID_ICONO_CONTENIDO,
                              "Contenido", true),
                  0);
        // As a child of the info panel the icon has a parent, which Enviar requires, and its event
        // climbs the same way as that of the panel's other controls.
        info->AnyadirHijo(icono);
        // The icon stands for the carried troop through its handle, and the row expects that same
        // handle in the first order sent.
        EXPECT_EQ(icono->AnyadirEntidad(llevada->DarHandle(), TEntradaIcono::kTropa), 0);
        return icono;
    }
    // The one order sent is of that type, at that map point.
    void OrdenEn(int32_t tipoOrden, float x, float z) {
        // Sacar empties the queue, so a row can check its orders this way once. The ASSERT on the
        // size comes before dadas[0] is read.
        const std::vector<TOrdenLeida> dadas = gestor.Sacar();
        ASSERT_EQ(dadas.size(), 1u);
        EXPECT_EQ(dadas[0].tipo, tipoOrden);
        EXPECT_NEAR(dadas[0].valores.punto.x, x, 0.2f);
        EXPECT_NEAR(dadas[0].valores.punto.z, z, 0.2f);
    }
    // Also drains the queue: a second call in the same row sees just the orders sent in between.
    std::vector<int32_t> Tipos() {
        std::vector<int32_t> tipos;
        for (const TOrdenLeida& orden : gestor.Sacar()) tipos.push_back(orden.tipo);
        return tipos;
    }

    CGestorSuperficies superficies;
    CPantallaOrdenes* ordenes = nullptr;
    CMiniMapa* mini = nullptr;
    CTropa* primera = nullptr;
    CTropa* segunda = nullptr;
    CTropa* enemiga = nullptr;
    // Filled by IconoDeLlevada and read by the content icon row.
    CTropa* llevada = nullptr;
};

TEST_F(ReceptorEventosInterfazTest, TheInterfaceListensToItsScreenStack) {
    EXPECT_EQ(interfaz.DarGestorPantallas()->DarReceptor(), &interfaz.DarReceptorEventos());
    EXPECT_TRUE(interfaz.DarReceptorEventos().EstaIniciado());
}

// source id x kind x modifiers -> action.
TEST_F(ReceptorEventosInterfazTest, EachSourceKindAndModifierHasItsAction) {
    // The three steps run in this order: preparar sets the state up on top of the common reset,
    // enviar sends the event, comprobar looks at the result.
    struct TCaso {
        const char* nombre;
        std::function<void()> preparar;
        std::function<void()> enviar;
        std::function<void()> comprobar;
    };
    // Looks the button up at each use instead of keeping a pointer, since the panel is refreshed
    // for every row.
    const auto andar = [this] { return ordenes->BuscarBotonOrden(BOTON_ANDAR); };
    // These two are filled in by a row's preparar and used by its enviar, so the lambdas capture
    // them by reference.
    CBotonOrden* fuera = nullptr;
    CIconoTropa* contenido = nullptr;
    // The order of the rows matters for the groups: the row with Ctrl on button 3 stores group 3,
    // the next one recalls it, and Ctrl on button 0 then empties it.
    const TCaso casos[] = {
        {"order button 0, left: arms the move and waits as the active button",
         [] {},
         [&] { Enviar(andar(), kEventoClicIzquierdo, 1); },
         [&] {
             EXPECT_EQ(interfaz.DarModoOrden(), 1);
             EXPECT_EQ(ordenes->DarBotonActivo(), andar());
         }},
        {"order button 0, disabled: nothing, the armed attack stays",
         [&] {
             // Mode 2 is armed because the button itself would arm 1: had the disabled button
             // acted, the mode would read 1.
             interfaz.ArmarOrden(2);
             andar()->PonerFlags(andar()->DarFlags() | F_DISABLED);
         },
         [&] { Enviar(andar(), kEventoClicIzquierdo, 1); },
         [&] {
             EXPECT_EQ(interfaz.DarModoOrden(), 2);
             EXPECT_TRUE(Tipos().empty());
         }},
        {"minimap 1, left press without an order: the camera looks there and stops following",
         [&] { camara.EngancharATropa(REF_TROPA, primera->DarHandle()); },
         [&] { ClicMiniMapa(15.0f, 5.0f, kBotonIzquierdo, true); },
         [&] {
             EXPECT_NEAR(camara.DarPuntoSuelo().x, 15.0f, 0.2f);
             EXPECT_NEAR(camara.DarPuntoSuelo().z, 5.0f, 0.2f);
             // -1 means no entity is followed; the row attached the camera to primera first, so
             // this shows that the click ended the follow.
             EXPECT_EQ(camara.DarEnteSeguido(), -1);
             EXPECT_TRUE(Tipos().empty());
         }},
        {"minimap 1, left press with Ctrl: nothing",
         [&] {
             // The camera starts at (3, 3), far from the clicked (15, 5), so an unwanted jump
             // would be seen. No pixel rounding is involved, hence the tighter tolerance of 0.01
             // below.
             camara.MirarPunto(CrearVector2D(3.0f, 3.0f), false, false);
             eventos.PonerTecla(plat::VK_CONTROL, true);
         },
         [&] { ClicMiniMapa(15.0f, 5.0f, kBotonIzquierdo, true); },
         [&] {
             EXPECT_NEAR(camara.DarPuntoSuelo().x, 3.0f, 0.01f);
             EXPECT_NEAR(camara.DarPuntoSuelo().z, 3.0f, 0.01f);
         }},
        {"minimap 1, left press with the move armed: the move to that point, the mode ends",
         [&] { interfaz.ArmarOrden(1); },
         [&] { ClicMiniMapa(15.0f, 5.0f, kBotonIzquierdo, true); },
         [&] {
             OrdenEn(ORDEN_MOVER_TROPAS, 15.0f, 5.0f);
             // 0 is the state with no order armed, so one click uses up the armed move.
             EXPECT_EQ(interfaz.DarModoOrden(), 0);
         }},
        {"minimap 1, right press and release: one move, on the release",
         [] {},
         [&] {
             ClicMiniMapa(15.0f, 5.0f, kBotonDerecho, true);
             // Reading the types here empties the queue between press and release, so the final
             // check counts what the release alone sent.
             EXPECT_TRUE(Tipos().empty());
             ClicMiniMapa(15.0f, 5.0f, kBotonDerecho, false);
         },
         [&] { EXPECT_EQ(Tipos(), std::vector<int32_t>{ORDEN_MOVER_TROPAS}); }},
        {"minimap 1, right release with a barracks shown: its rally point there",
         [&] {
             // The loop has just selected both troops; they must go first, because the rally point
             // needs the barracks as the single active structure. With troops selected the same
             // release gives a move.
             interfaz.DeseleccionarTipo(-1);
             interfaz.SeleccionarEnte(Cuartel(), true);
             ASSERT_NE(interfaz.DarEstructuraUnicaActiva(), nullptr);
         },
         [&] { ClicMiniMapa(15.0f, 5.0f, kBotonDerecho, false); },
         [&] { OrdenEn(ORDEN_RALLY_POINT, 15.0f, 5.0f); }},
        {"content icon 7, right click on a carried troop: it is marked, then let out",
         [&] { contenido = IconoDeLlevada(); },
         [&] { Enviar(contenido, kEventoClicDerecho, -1); },
         [&] {
             const std::vector<TOrdenLeida> dadas = gestor.Sacar();
             // Two orders in a fixed sequence: the first marks the troop by its handle, the second
             // lets it out.
             ASSERT_EQ(dadas.size(), 2u);
             EXPECT_EQ(dadas[0].tipo, ORDEN_SELECCION_SIMPLE_CONTENEDOR);
             EXPECT_EQ(dadas[0].valores.id, llevada->DarHandle());
             EXPECT_EQ(dadas[1].tipo, ORDEN_SACAR_TROPAS_CONTENEDOR);
         }},
        {"orders tab 8: the armed mode ends and page 0 shows",
         [&] { interfaz.ArmarOrden(2); },
         [&] { Enviar(ordenes->DarBotonPestanya(0), kEventoWidget, 0); },
         [&] {
             EXPECT_EQ(interfaz.DarModoOrden(), 0);
             EXPECT_EQ(ordenes->DarPestanya(), 0);
         }},
        {"show button 2: the panels hide",
         [] {},
         [&] { Enviar(Juego("Mostrar"), kEventoWidget, 0); },
         [&] { EXPECT_TRUE(interfaz.IsOculta()); }},
        {"group button 0: the own troops on screen",
         [&] { interfaz.DeseleccionarTipo(-1); },
         [&] { Enviar(Juego("Grupo 0"), kEventoClicIzquierdo, -1); },
         [&] { EXPECT_EQ(interfaz.ContarTropasDistintas(), 2); }},
        {"group button 0 again, the selection all in no group: nothing",
         [&] { Seleccionar({primera}); },
         [&] { Enviar(Juego("Grupo 0"), kEventoClicIzquierdo, -1); },
         [&] { EXPECT_EQ(interfaz.ContarTropasDistintas(), 1); }},
        {"group button 3 with Ctrl: the selection becomes group 3",
         [&] { eventos.PonerTecla(plat::VK_CONTROL, true); },
         [&] { Enviar(Juego("Grupo 3"), kEventoClicIzquierdo, -1); },
         [&] { EXPECT_EQ(interfaz.DarGrupo(3).size(), 2u); }},
        {"group button 3: group 3 becomes the selection",
         [&] { Seleccionar({primera}); },
         [&] { Enviar(Juego("Grupo 3"), kEventoClicIzquierdo, -1); },
         [&] { EXPECT_EQ(interfaz.ContarTropasDistintas(), 2); }},
        {"group button 0 with Ctrl: the selection leaves every group",
         [&] { eventos.PonerTecla(plat::VK_CONTROL, true); },
         [&] { Enviar(Juego("Grupo 0"), kEventoClicIzquierdo, -1); },
         [&] { EXPECT_TRUE(interfaz.DarGrupo(3).empty()); }},
        {"a source id of 19 or more: nothing",
         [&] {
             // Mode 2 serves as a witness again: a click handled as the move button's would change
             // it to 1.
             interfaz.ArmarOrden(2);
             fuera = andar();
             // NUM_IDS is the first value past the known ids, so it tests the limit itself. The
             // button keeps this id afterwards, which harms no other row because this one is the
             // last.
             fuera->PonerId(CReceptorEventosInterfaz::NUM_IDS);
         },
         [&] { Enviar(fuera, kEventoClicIzquierdo, 1); },
         [&] { EXPECT_EQ(interfaz.DarModoOrden(), 2); }},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // The rows that hold Ctrl do not release it, so it is released here; otherwise the next
        // row's click would be taken as a Ctrl click.
        eventos.PonerTecla(plat::VK_CONTROL, false);
        // Brings back the panels that the show button row hides.
        interfaz.OcultarInterfaz(false, false, false);
        interfaz.DesarmarOrden();
        Seleccionar({primera, segunda});
        ASSERT_NE(andar(), nullptr);
        // Throws away orders left by the previous row or by the reset, so that the row's check
        // counts its own.
        static_cast<void>(gestor.Sacar());
        caso.preparar();
        caso.enviar();
        caso.comprobar();
    }
}

}  // namespace
