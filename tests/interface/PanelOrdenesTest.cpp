// The orders panel built from the selection, read back as buttons, and its presses read back as
// the game manager's outgoing orders: the basic orders and their restrictions, the abilities
// merged over troops, the pages and tabs, "Degradar" and its confirmation, and the formats of
// localized tooltips.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "defs/DefHabilidad.h"
#include "interface/BotonOrden.h"
#include "interface/PanelOrdenes.h"
#include "interface/TextoFormato.h"
#include "platform/KeyCodes.h"
#include "structures/Pueblo.h"
#include "tests/interface/EstructurasInterfazPrueba.h"
#include "tests/interface/HabilidadesPrueba.h"
#include "tests/interface/PanelOrdenesPrueba.h"
#include "troops/ControlTropa.h"
#include "troops/OrdenTropa.h"
#include "troops/RestriccionesCivilizacion.h"
#include "world/NombresInternos.h"

namespace {

// One button as the panel shows it.
struct TBotonVisto {
    int32_t codigo;
    int32_t fila;
    int32_t columna;
    bool deshabilitado;
    // Compares the four fields, so that whole lists can be checked with one EXPECT_EQ, which then
    // also catches an extra button, a lacking one or another order.
    bool operator==(const TBotonVisto&) const = default;
};

// GoogleTest finds this through the argument's namespace and prints each button of a failed list
// with it, as {code, row, column, 0 or 1} instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const TBotonVisto& b) {
    return os << "{" << b.codigo << ", " << b.fila << ", " << b.columna << ", "
              << b.deshabilitado << "}";
}

class PanelOrdenesTablaTest : public PanelOrdenesTest {
protected:
    // Clears the old selection first, so a table can call it once per row, and rebuilds the panel
    // at once, so its buttons can be read without running a frame.
    void Seleccionar(const std::vector<CTropa*>& tropas) {
        interfaz.DeseleccionarTipo(-1);
        for (CTropa* tropa : tropas) interfaz.SeleccionarEnte(tropa, true);
        interfaz.ActualizarPanelOrdenes();
    }
    // The panel's buttons row by row, each with its column from its place.
    std::vector<TBotonVisto> Botones() const {
        std::vector<TBotonVisto> vistos;
        for (int32_t fila = 0; fila < CPantallaOrdenes::kNumFilas; fila++) {
            for (const CBotonOrden* boton : ordenes->DarFila(fila)) {
                // Undoes the layout, where column c starts at width - 182 + 34 * c. In a panel 320
                // wide a button at x 172 gives (172 - 320 + 182) / 34 = 1. The division drops the
                // remainder, so a button a few pixels right of its place still counts for its
                // column.
                const int32_t columna = (boton->DarX() - ordenes->DarAncho() + 182) / 34;
                vistos.push_back({boton->DarCodigo(), fila, columna, boton->TieneFlags(F_DISABLED)});
            }
        }
        return vistos;
    }
    std::vector<int32_t> Codigos() const {
        std::vector<int32_t> codigos;
        for (const TBotonVisto& boton : Botones()) codigos.push_back(boton.codigo);
        return codigos;
    }
    // Gives the ability to tipo, the type of the troops created without a type name, so it reaches
    // such troops together; call it before the panel is built.
    TDefHabilidad* Habilidad(const char* nombre, uint32_t flags, uint32_t condiciones = 0) {
        return prueba::HabilidadDeTipo(tipo, nombre, flags, condiciones);
    }
    // Takes the ORDEN_ code of the order, not the BOTON_ code of its button. It returns void
    // because the ASSERT macros need that, so a failed one leaves only this helper and the test
    // goes on.
    void Restringir(int32_t codigo, TDefUnidad* unidad) {
        CRestriccionesCivilizacion* restricciones = roma->DarRestricciones();
        ASSERT_NE(restricciones, nullptr);
        ASSERT_EQ(restricciones->Introducir(codigo, unidad, nullptr, nullptr), 0);
    }
    // Null when the panel does not show the code, which the tests use to prove a button absent.
    // The pointer belongs to the panel and is good only until the next rebuild.
    CBotonOrden* Boton(int32_t codigo) const { return ordenes->BuscarBotonOrden(codigo); }
    // Looks the button up anew at each press, since an earlier press may have rebuilt the panel,
    // and hands it straight to the interface without going through pointer coordinates.
    void Pulsar(int32_t codigo, int32_t tipoEvento = kEventoClicIzquierdo) {
        CBotonOrden* boton = Boton(codigo);
        ASSERT_NE(boton, nullptr) << codigo;
        interfaz.PulsarBotonOrden(boton, tipoEvento);
    }
};

TEST_F(PanelOrdenesTablaTest, ATroopShowsTheBasicOrdersAtTheirPlaces) {
    CTropa* tropa = Tropa(roma, 6.0f, 6.0f);
    Seleccionar({tropa});
    const std::vector<TBotonVisto> esperados = {
        {BOTON_ANDAR, 0, 0, false},
        {BOTON_ATACAR, 0, 1, false},
        {BOTON_ACTITUD_DEFENSIVA, 0, 2, false},
        {BOTON_ACTITUD_OFENSIVA, 0, 3, false},
        {BOTON_MANTENER_POSICION, 1, 0, false},
        {BOTON_PATRULLAR, 1, 1, false},
        {BOTON_PROTEGER, 1, 2, false},
        {BOTON_UPGRADE, 1, 3, false},
        {BOTON_ORIENTAR, 2, 0, false},
        {BOTON_UNIR, 2, 1, false},
        {BOTON_DISTRIBUIR, 2, 2, false},
        // Two soldiers are too few to split.
        {BOTON_DIVIDIR, 2, 3, true},
    };
    EXPECT_EQ(Botones(), esperados);
    EXPECT_EQ(ordenes->DarPestanya(), 0);
    EXPECT_EQ(ordenes->DarBotonPestanya(0)->DarEstado(), ST_PUSHED);
    EXPECT_TRUE(ordenes->PestanyaActiva(0));
    EXPECT_FALSE(ordenes->PestanyaActiva(1));
    EXPECT_FALSE(ordenes->PestanyaActiva(2));
    // "Hold Position" is a toggle with the automatic overlay, heard by both buttons.
    const CBotonOrden* mantener = Boton(BOTON_MANTENER_POSICION);
    EXPECT_TRUE(mantener->EsAutomaticaPosible());
    EXPECT_FALSE(mantener->EsAutomatica());
    EXPECT_TRUE(mantener->TieneFlags(F_LISTEN_RBUTTON));
    EXPECT_STREQ(Boton(BOTON_ANDAR)->DarNombre(), "Andar");
    EXPECT_EQ(Boton(BOTON_ANDAR)->DarTexX(), 0);
    EXPECT_EQ(Boton(BOTON_ANDAR)->DarTexY(), 2);
}

TEST_F(PanelOrdenesTablaTest, ABasicOrderShowsWhileOneSelectedTypeIsNotRestrictedFromIt) {
    TDefUnidad* otro = CDefinicionesTropaPrueba::Unidad("ARQUERO", "INFANTERIA_LIGERA", -1,
                                                        "CUADRO");
    CTropa* soldados = Tropa(roma, 6.0f, 6.0f);
    CTropa* arqueros = Tropa(roma, 8.0f, 6.0f, "ARQUERO");
    Restringir(ORDEN_ATACAR, tipo);
    Restringir(ORDEN_PATRULLAR, tipo);
    // With patrol barred for both types the button is absent in every row, while attack, barred
    // for tipo alone, comes back as soon as an archer is selected: one type free of the
    // restriction is enough.
    Restringir(ORDEN_PATRULLAR, otro);
    struct TCaso {
        const char* nombre;
        std::vector<CTropa*> seleccion;
        bool atacar;
    };
    const TCaso casos[] = {
        {"the restricted type alone", {soldados}, false},
        {"with a type that may attack", {soldados, arqueros}, true},
        {"the other type alone", {arqueros}, true},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        Seleccionar(caso.seleccion);
        EXPECT_EQ(Boton(BOTON_ATACAR) != nullptr, caso.atacar);
        EXPECT_EQ(Boton(BOTON_PATRULLAR), nullptr);
        EXPECT_NE(Boton(BOTON_ANDAR), nullptr);
    }
}

TEST_F(PanelOrdenesTablaTest, AnUncontrollableSelectionDisablesTheThreeTabs) {
    CTropa* gala = Tropa(galia, 6.0f, 6.0f);
    Seleccionar({gala});
    EXPECT_TRUE(Codigos().empty());
    for (int32_t pestanya = 0; pestanya < 3; pestanya++) {
        EXPECT_FALSE(ordenes->PestanyaActiva(pestanya)) << pestanya;
    }
    EXPECT_FALSE(ordenes->BuscarHijo("BasicoVacio")->TieneFlags(F_HIDDEN));
    // Nor does a press of a button left over do anything.
    Seleccionar({Tropa(roma, 8.0f, 8.0f)});
    CBotonOrden* dividir = Boton(BOTON_DIVIDIR);
    interfaz.DeseleccionarTipo(-1);
    interfaz.SeleccionarEnte(gala, false);
    interfaz.PulsarBotonOrden(dividir, kEventoClicIzquierdo);
    EXPECT_TRUE(gestor.Sacar().empty());
}

TEST_F(PanelOrdenesTablaTest, TwoTroopsOfOneAbilityShowOneMergedButton) {
    Habilidad("FRENESI", 0);
    Habilidad("FISICO", FLAG_EJECUCION_AUTOMATICA);
    // FLAG_NO_BOTON keeps an ability off the panel, so the three given here make two buttons, in
    // the order they were given.
    Habilidad("REZAR", FLAG_NO_BOTON);
    CTropa* una = Tropa(roma, 6.0f, 6.0f);
    CTropa* otra = Tropa(roma, 8.0f, 6.0f);
    Seleccionar({una, otra});
    ASSERT_TRUE(ordenes->PestanyaActiva(1));
    interfaz.MostrarPagina1();
    EXPECT_EQ(ordenes->DarPestanya(), 1);
    std::vector<std::string> nombres;
    for (const CBotonOrden* boton : ordenes->DarFila(0)) {
        EXPECT_EQ(boton->DarCodigo(), BOTON_HABILIDAD);
        nombres.push_back(boton->DarNombre());
    }
    ASSERT_EQ(nombres, (std::vector<std::string>{"FRENESI", "FISICO"}));
    // With several troops each ability they can use is automatic-capable.
    EXPECT_TRUE(ordenes->BuscarBotonOrdenNombre(BOTON_HABILIDAD, "FISICO")->EsAutomaticaPosible());
    EXPECT_EQ(interfaz.DarRestriccionesHabilidad().size(), 2u);
    EXPECT_EQ(interfaz.DarRestriccionesHabilidad()[0].idTropa, una->DarHandle());
}

TEST_F(PanelOrdenesTablaTest, PressesIssueTheirOrdersOrArmTheNextClick) {
    // Both abilities get a button with the code BOTON_HABILIDAD, and the table finds its ability
    // by code alone. Its row expects FRENESI, which needs no target and is given first; PILUM,
    // whose condition asks for an enemy troop, is looked up by name after the loop.
    Habilidad("FRENESI", 0);
    Habilidad("PILUM", 0, FLAG_CONDICION_TARGET_TROPA_ENEMIGA);
    CTropa* tropa = Tropa(roma, 6.0f, 6.0f);
    struct TCaso {
        const char* nombre;
        int32_t pagina;
        int32_t codigo;
        int32_t tipoEvento;
        bool shift;
        int32_t tipoOrden;  // -1: no order
        int32_t modo;       // the armed mode after the press
    };
    const TCaso casos[] = {
        {"Atacar arms the attack", 0, BOTON_ATACAR, 100, false, -1, 2},
        {"Andar arms the move", 0, BOTON_ANDAR, 100, false, -1, 1},
        {"Patrullar arms the patrol", 0, BOTON_PATRULLAR, 100, false, -1, 9},
        {"Orientar arms the facing", 0, BOTON_ORIENTAR, 100, false, -1, 5},
        {"Proteger arms the protection", 0, BOTON_PROTEGER, 100, false, -1, 7},
        {"Unir with one troop arms the join", 0, BOTON_UNIR, 100, false, -1, 3},
        {"Upgrade makes a centurion", 0, BOTON_UPGRADE, 100, false,
         ORDEN_TRANSFORMAR_A_CENTURION, 0},
        {"with Shift it is queued", 0, BOTON_UPGRADE, 100, true, ORDEN_ENCOLAR_ORDEN, 0},
        {"Hold Position holds", 0, BOTON_MANTENER_POSICION, 100, false, ORDEN_HOLD_POSITION, 0},
        {"its second button marks the troops", 0, BOTON_MANTENER_POSICION, 101, false,
         ORDEN_MARCAR_TROPAS, 0},
        {"Defensiva changes the attitude", 0, BOTON_ACTITUD_DEFENSIVA, 100, false,
         ORDEN_CAMBIO_ACTITUD, 0},
        {"an ability is used at once", 1, BOTON_HABILIDAD, 100, false, ORDEN_EJECUTAR_HABILIDAD,
         0},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // Selecting again rebuilds the panel, so each row starts from fresh buttons whatever the
        // press before it did.
        Seleccionar({tropa});
        if (caso.pagina != 0) interfaz.MostrarPagina1();
        // Shift is down only around the press. It turns the centurion upgrade from
        // ORDEN_TRANSFORMAR_A_CENTURION into ORDEN_ENCOLAR_ORDEN, and left down it would reach the
        // rows after.
        eventos.PonerTecla(plat::VK_SHIFT, caso.shift);
        Pulsar(caso.codigo, caso.tipoEvento);
        eventos.PonerTecla(plat::VK_SHIFT, false);
        // Takes the orders out of the manager, so the next row sees only its own. They are read
        // here and not carried out, which is why one troop can be upgraded in two rows.
        const std::vector<TOrdenLeida> leidas = gestor.Sacar();
        if (caso.tipoOrden == -1) {
            EXPECT_TRUE(leidas.empty());
        } else {
            ASSERT_EQ(leidas.size(), 1u);
            EXPECT_EQ(leidas[0].tipo, caso.tipoOrden);
            ASSERT_EQ(leidas[0].seleccion.size(), 1u);
            EXPECT_EQ(leidas[0].seleccion[0].id, tropa->DarHandle());
        }
        EXPECT_EQ(interfaz.DarModoOrden(), caso.modo);
        // A mode left armed could be read by the next row: after Unir leaves 3, the upgrade row
        // expects 0.
        interfaz.DesarmarOrden();
        interfaz.MostrarPagina0();
    }
    // An ability that needs a target is armed with its name.
    interfaz.MostrarPagina1();
    CBotonOrden* pilum = ordenes->BuscarBotonOrdenNombre(BOTON_HABILIDAD, "PILUM");
    ASSERT_NE(pilum, nullptr);
    interfaz.PulsarBotonOrden(pilum, kEventoClicIzquierdo);
    EXPECT_EQ(interfaz.DarModoOrden(), 14);
    EXPECT_STREQ(interfaz.DarNombreOrden(), "PILUM");
    EXPECT_TRUE(gestor.Sacar().empty());
}

TEST_F(PanelOrdenesTablaTest, ADisabledButtonDoesNothingAndKeepsTheArmedOrder) {
    CTropa* tropa = Tropa(roma, 6.0f, 6.0f);
    Seleccionar({tropa});
    Pulsar(BOTON_ATACAR);
    ASSERT_EQ(interfaz.DarModoOrden(), 2);
    CBotonOrden* dividir = Boton(BOTON_DIVIDIR);
    ASSERT_NE(dividir, nullptr);
    ASSERT_TRUE(dividir->TieneFlags(F_DISABLED));
    // Atacar left mode 2, and it must survive this press: a disabled button is turned away before
    // it can disarm or replace what is armed.
    interfaz.PulsarBotonOrden(dividir, kEventoClicIzquierdo);
    EXPECT_EQ(interfaz.DarModoOrden(), 2);
    EXPECT_TRUE(gestor.Sacar().empty());
}

TEST_F(PanelOrdenesTablaTest, DegradarNeedsTwoPressesTheFirstShowsItsConfirmation) {
    // Heavy infantry may be made light infantry.
    CDefinicionesTropaPrueba::Unidad("PESADO", "INFANTERIA_PESADA", -1, "CUADRO");
    CTropa* tropa = Tropa(roma, 6.0f, 6.0f, "PESADO");
    Seleccionar({tropa});
    ASSERT_NE(Boton(BOTON_DEGRADAR), nullptr);
    // Degradar stands in a fifth column, beside the four the basic orders fill, and comes last
    // because row 2 is read last.
    EXPECT_EQ(Botones().back(), (TBotonVisto{BOTON_DEGRADAR, 2, 4, false}));
    // The first press sends nothing and only turns to the confirmation page, whose single button
    // has the same code but another name.
    Pulsar(BOTON_DEGRADAR);
    EXPECT_TRUE(gestor.Sacar().empty());
    EXPECT_EQ(ordenes->DarPestanya(), kPaginaConfirmarDegradar);
    ASSERT_EQ(Codigos(), std::vector<int32_t>{BOTON_DEGRADAR});
    EXPECT_STREQ(Boton(BOTON_DEGRADAR)->DarNombre(), "ConfirmarDegradar");
    // This press goes to the confirmation button, found afresh by the same code; it sends the
    // order and returns the panel to page 0.
    Pulsar(BOTON_DEGRADAR);
    const std::vector<TOrdenLeida> leidas = gestor.Sacar();
    ASSERT_EQ(leidas.size(), 1u);
    EXPECT_EQ(leidas[0].tipo, ORDEN_TRANSFORMAR_A_LIGERA);
    EXPECT_EQ(ordenes->DarPestanya(), 0);
    EXPECT_NE(Boton(BOTON_ANDAR), nullptr);
}

TEST_F(PanelOrdenesTablaTest, ATroopBeingTransformedShowsOnlyItsAbortButton) {
    CDefinicionesTropaPrueba::Unidad("PESADO", "INFANTERIA_PESADA", -1, "CUADRO");
    struct TCaso {
        const char* nombre;
        const char* tipo;
        int32_t modo;
        int32_t boton;
        int32_t tipoOrden;  // -1: the manager takes no abort yet (the troop is not held still)
    };
    const TCaso casos[] = {
        {"into a centurion", "SOLDADO", 2, BOTON_ABORTAR_UPGRADE, ORDEN_TRANSFORMAR_A_CENTURION},
        {"into light infantry", "PESADO", 1, BOTON_ABORTAR_DEGRADAR, -1},
    };
    float x = 4.0f;
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // The sum is kept in x, so the troops stand apart at 7 and 10 instead of on one another.
        CTropa* tropa = Tropa(roma, x += 3.0f, 6.0f, caso.tipo);
        // Started before the selection, so the panel is first built with the change under way and
        // offers the abort in place of the basic orders.
        ASSERT_TRUE(tropa->DarControl().Transformar(caso.modo, false));
        Seleccionar({tropa});
        EXPECT_EQ(Botones(), (std::vector<TBotonVisto>{{caso.boton, 0, 0, false}}));
        Pulsar(caso.boton);
        const std::vector<TOrdenLeida> leidas = gestor.Sacar();
        ASSERT_EQ(leidas.size(), caso.tipoOrden == -1 ? 0u : 1u);
        if (caso.tipoOrden == -1) continue;
        EXPECT_EQ(leidas[0].tipo, caso.tipoOrden);
        // The abort goes out under the same order type as the upgrade, with logico set.
        EXPECT_TRUE(leidas[0].valores.logico);
    }
}

// The village of the interface tests, under the name these tests call it by.
constexpr auto Pueblo = prueba::PuebloPrueba;

TEST_F(PanelOrdenesTablaTest, AnOccupiedVillageTrainingSpecialsOffersOnlyToCancelThem) {
    modo.depuracion = 0x8 | 0x80;  // the village may be commanded without an owner
    CPueblo* pueblo = Pueblo(mundo, 14.0f, 14.0f);
    if (interfaz.BuscarRef(pueblo->DarHandle(), REF_ESTRUCTURA) == nullptr) {
        interfaz.RegistrarEnte(pueblo->DarHandle(), TIPO_EA, 0);
    }
    CTropa* centurion = Tropa(roma, 6.0f, 6.0f);
    CTropa* especial = Tropa(roma, 8.0f, 6.0f);
    // Done once for the three rows. The loop empties DarTropasDentro, yet the first row still
    // offers BOTON_SACAR_CENTURION, so the commander is not read from that list.
    pueblo->EntrarTropa(centurion->DarHandle());
    struct TCaso {
        const char* nombre;
        bool entrenaEspeciales;
        bool especialDentro;
        std::vector<TBotonVisto> botones;
    };
    // Each list follows the order the panel keeps within a row, not the columns: the commander's
    // buttons fill row 2 from column 4 leftwards. The checks after the loop use the state of the
    // last row, so it must stay last.
    const TCaso casos[] = {
        {"a commander inside",
         false,
         false,
         {{BOTON_RALLY_POINT, 2, 4, false},
          {BOTON_SACAR_CENTURION, 2, 3, false},
          {BOTON_SACAR_ESPECIAL, 2, 2, true}}},
        {"training specials", true, false, {{BOTON_CANCELAR_ESPECIALES, 2, 0, false}}},
        {"training specials with one inside",
         true,
         true,
         {{BOTON_SACAR_ESPECIAL_ID, 0, 0, false}, {BOTON_CANCELAR_ESPECIALES, 2, 0, false}}},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        pueblo->PonerFlagPanel(0, caso.entrenaEspeciales);
        pueblo->DarTropasDentro().Vaciar();
        if (caso.especialDentro) pueblo->DarTropasDentro().Anyadir(especial->DarHandle());
        interfaz.DeseleccionarTipo(-1);
        interfaz.SeleccionarEnte(pueblo, true);
        interfaz.ActualizarPanelOrdenes();
        EXPECT_EQ(Botones(), caso.botones);
    }
    // The special's button names it by its id; pressing it takes that troop out.
    const CBotonOrden* sacar = Boton(BOTON_SACAR_ESPECIAL_ID);
    ASSERT_NE(sacar, nullptr);
    EXPECT_EQ(std::string(sacar->DarNombre()), std::to_string(especial->DarHandle()));
    Pulsar(BOTON_CANCELAR_ESPECIALES);
    // Flag 0 is the one the loop set for training specials; the press clears it.
    EXPECT_EQ(pueblo->DarFlagsPanel()[0], 0);
}

TEST_F(PanelOrdenesTablaTest, TheFrameRebuildsThePanelWhenTheSelectionChanges) {
    CTropa* tropa = Tropa(roma, 6.0f, 6.0f);
    // Selects without the Seleccionar helper, which would rebuild the panel itself; here only the
    // frame may do it.
    interfaz.SeleccionarEnte(tropa, true);
    EXPECT_TRUE(Codigos().empty());
    // No time passes in this frame, so the rebuild comes from the changed selection alone.
    interfaz.Actualizar(&pantalla.contexto, 0.0f);
    EXPECT_NE(Boton(BOTON_ANDAR), nullptr);
    interfaz.DeseleccionarTipo(-1);
    interfaz.Actualizar(&pantalla.contexto, 0.0f);
    EXPECT_TRUE(Codigos().empty());
}

TEST_F(PanelOrdenesTablaTest, FormationsAreListedOnceAndTheTroopsOneIsShownPushed) {
    for (const char* nombre : {"CUADRO", "SUELTA"}) {
        ASSERT_NE(tipo->formaciones.Anyadir(BuscarDefFormacion(nombre)), nullptr);
    }
    BuscarDefFormacion("SUELTA")->maximoUnidades = 16;
    // Six soldiers each, as the square takes four to twelve.
    CTropa* una = mundo.CrearTropa(roma, 0.0f, CrearVector3(6.0f, 0.0f, 6.0f), 6, "SOLDADO",
                                   "CUADRO", false);
    CTropa* otra = mundo.CrearTropa(roma, 0.0f, CrearVector3(9.0f, 0.0f, 6.0f), 6, "SOLDADO",
                                    "CUADRO", false);
    ASSERT_NE(una, nullptr);
    ASSERT_NE(otra, nullptr);
    Seleccionar({una, otra});
    ASSERT_TRUE(ordenes->PestanyaActiva(1));
    interfaz.MostrarPagina1();
    ASSERT_EQ(Botones(), (std::vector<TBotonVisto>{{BOTON_FORMACION, 2, 0, false},
                                                   {BOTON_FORMACION, 2, 1, false}}));
    EXPECT_STREQ(ordenes->DarFila(2)[0]->DarNombre(), "CUADRO");
    EXPECT_STREQ(ordenes->DarFila(2)[1]->DarNombre(), "SUELTA");
    // The frame pushes the button of the formation the troops stand in.
    interfaz.Actualizar(&pantalla.contexto, 0.0f);
    ASSERT_EQ(ordenes->DarPulsados().size(), 1u);
    EXPECT_STREQ(ordenes->DarPulsados()[0]->DarNombre(), una->DarFormacion()->identificador);
    // Looked up by name, as both formation buttons share one code. The press sends a single order
    // that carries both troops, not one order per troop.
    interfaz.PulsarBotonOrden(ordenes->BuscarBotonOrdenNombre(BOTON_FORMACION, "SUELTA"),
                              kEventoClicIzquierdo);
    const std::vector<TOrdenLeida> leidas = gestor.Sacar();
    ASSERT_EQ(leidas.size(), 1u);
    EXPECT_EQ(leidas[0].tipo, ORDEN_CAMBIO_FORMA_GRUPO);
    EXPECT_STREQ(leidas[0].valores.nombre, "SUELTA");
    EXPECT_EQ(leidas[0].seleccion.size(), 2u);
}

TEST_F(PanelOrdenesTablaTest, TheGlueOfTheInfoZoneQueuesItsOrdersWithShift) {
    CTropa* tropa = Tropa(roma, 6.0f, 6.0f);
    Seleccionar({tropa});
    // Queued behind the troop's orders, each is sent whatever the troop can do now.
    struct TCaso {
        const char* nombre;
        void (CInterfazJuego::*orden)();
    };
    const TCaso casos[] = {
        {"the next formation", &CInterfazJuego::OrdenSiguienteFormacion},
        {"the exit", &CInterfazJuego::OrdenMarcarSalida},
        {"the bridge", &CInterfazJuego::OrdenAbrirPuente},
    };
    // Held down for the whole loop, since each row expects ORDEN_ENCOLAR_ORDEN, and released
    // before the container call below.
    eventos.PonerTecla(plat::VK_SHIFT, true);
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        (interfaz.*caso.orden)();
        const std::vector<TOrdenLeida> leidas = gestor.Sacar();
        ASSERT_EQ(leidas.size(), 1u);
        EXPECT_EQ(leidas[0].tipo, ORDEN_ENCOLAR_ORDEN);
    }
    eventos.PonerTecla(plat::VK_SHIFT, false);
    // A container that is no carrier takes no selection from its list.
    interfaz.OrdenSeleccionSimpleContenedor(tropa->DarHandle(), 0);
    EXPECT_TRUE(gestor.Sacar().empty());
}

// --- the frame's upkeep of the panel ---

TEST_F(PanelOrdenesTablaTest, AStartedTransformationOutdatesPageZeroUntilItIsRebuilt) {
    CTropa* tropa = Tropa(roma, 6.0f, 6.0f);
    Seleccionar({tropa});
    ASSERT_NE(Boton(BOTON_UPGRADE), nullptr);
    // Tells whether page 0 no longer fits the troops' transformation: false for a panel just
    // built, true once Transformar has run behind its back, and false again after the frame has
    // rebuilt it, so the next frame has no cause to do so.
    EXPECT_FALSE(TPanelOrdenes::TransformacionDesfasada(interfaz, {tropa}));
    ASSERT_TRUE(tropa->DarControl().Transformar(2, false));
    EXPECT_TRUE(TPanelOrdenes::TransformacionDesfasada(interfaz, {tropa}));
    interfaz.Actualizar(&pantalla.contexto, 0.0f);
    EXPECT_EQ(Botones(), (std::vector<TBotonVisto>{{BOTON_ABORTAR_UPGRADE, 0, 0, false}}));
    EXPECT_FALSE(TPanelOrdenes::TransformacionDesfasada(interfaz, {tropa}));
}

TEST_F(PanelOrdenesTablaTest, ATurningTroopPushesOrientar) {
    CTropa* tropa = Tropa(roma, 6.0f, 6.0f);
    Seleccionar({tropa});
    // Sets the state directly, with no order given, so the pushed button can come only from what
    // the frame reads off the troop.
    tropa->DarControl().PonerEstado(ESTADO_GIRAR);
    interfaz.Actualizar(&pantalla.contexto, 0.0f);
    const std::vector<CBotonOrden*>& pulsados = ordenes->DarPulsados();
    // Searched for rather than compared as a whole list, because other buttons may be pushed at
    // the same time.
    EXPECT_NE(std::find(pulsados.begin(), pulsados.end(), Boton(BOTON_ORIENTAR)), pulsados.end());
}

TEST_F(PanelOrdenesTablaTest, ASelectionSharingNothingWithThePreviousOneGoesBackToPageZero) {
    TDefUnidad* arquero = CDefinicionesTropaPrueba::Unidad("ARQUERO", "INFANTERIA_LIGERA", -1,
                                                          "CUADRO");
    const TDefHabilidad* grito = Habilidad("GRITO", 0);
    // The archers get the same ability, so their page 1 exists too. The return to page 0 is then
    // due to the change of type and not to an empty tab.
    ASSERT_EQ(arquero->habilidades.Insertar(grito->nombre, -1), 0);
    CTropa* primera = Tropa(roma, 4.0f, 4.0f);
    CTropa* segunda = Tropa(roma, 8.0f, 4.0f);
    CTropa* otra = Tropa(roma, 12.0f, 4.0f, "ARQUERO");
    const auto frames = [this](int numero) {
        for (int i = 0; i < numero; i++) interfaz.Actualizar(&pantalla.contexto, 0.0f);
    };
    Seleccionar({primera});
    // Lets the interface take note of the first selection before the page is turned; otherwise the
    // frames that follow could take it for a new one and go back to page 0.
    frames(1);
    interfaz.MostrarPagina1();
    frames(2);
    ASSERT_EQ(ordenes->DarPestanya(), 1);
    // Another troop of the same type keeps the page.
    Seleccionar({segunda});
    frames(2);
    EXPECT_EQ(ordenes->DarPestanya(), 1);
    // A troop of another type goes back to page 0 once, not at every frame after.
    Seleccionar({otra});
    frames(1);
    EXPECT_EQ(ordenes->DarPestanya(), 0);
    // Turns the page by hand after the fallback; three frames with the same selection must leave
    // it there.
    interfaz.MostrarPagina1();
    frames(3);
    EXPECT_EQ(ordenes->DarPestanya(), 1);
}

// Left for another type's page 0, the abilities page's records must not outdate the new page at
// every frame: a panel rebuilt each frame loses its button under the pointer.
TEST_F(PanelOrdenesTablaTest, APageWithoutAbilitiesIsBuiltOnceAfterAPageThatHadThem) {
    CDefinicionesTropaPrueba::Unidad("ARQUERO", "INFANTERIA_LIGERA", -1, "CUADRO");
    // Only tipo gets the ability, so the archer's panel has none to record and the list must come
    // out empty.
    Habilidad("FRENESI", 0);
    Seleccionar({Tropa(roma, 4.0f, 4.0f)});
    interfaz.MostrarPagina1();
    ASSERT_EQ(interfaz.DarRestriccionesHabilidad().size(), 1u);
    interfaz.DeseleccionarTipo(-1);
    interfaz.SeleccionarEnte(Tropa(roma, 12.0f, 4.0f, "ARQUERO"), true);
    interfaz.Actualizar(&pantalla.contexto, 0.0f);
    ASSERT_EQ(ordenes->DarPestanya(), 0);
    EXPECT_TRUE(interfaz.DarRestriccionesHabilidad().empty());
    const CBotonOrden* andar = Boton(BOTON_ANDAR);
    ASSERT_NE(andar, nullptr);
    interfaz.Actualizar(&pantalla.contexto, 0.0f);
    // Compares pointers, not codes: a rebuilt panel would show the same code on a new button.
    EXPECT_EQ(Boton(BOTON_ANDAR), andar);
}

TEST(TextoFormatoTest, AFormatWhoseConversionsDoNotMatchIsShownAsItStands) {
    struct TCaso {
        const char16_t* formato;
        std::vector<TValorFormato> valores;
        std::u16string esperado;
    };
    // Formatting is all or nothing. A value of the wrong kind, too few values, an unknown
    // conversion such as %x or a lone % at the end gives back the whole format: "%s %s" with one
    // value stays as it is and does not become "a %s". A doubled %% prints one percent sign and
    // uses no value, so "100%% %d" with 7 gives "100% 7".
    const TCaso casos[] = {
        {u"%s: %d y %i", {std::u16string(u"Arqueros"), 4, -2}, u"Arqueros: 4 y -2"},
        {u"100%% %d", {7}, u"100% 7"},
        {u"%s %s", {std::u16string(u"a")}, u"%s %s"},
        {u"%d", {std::u16string(u"a")}, u"%d"},
        {u"%s", {3}, u"%s"},
        {u"%x", {3}, u"%x"},
        {u"sin valores", {3}, u"sin valores"},
        {u"al final %", {}, u"al final %"},
    };
    for (const TCaso& caso : casos) {
        EXPECT_EQ(FormatearTextoAncho(caso.formato, caso.valores), caso.esperado);
    }
    // A null format is accepted and gives an empty text.
    EXPECT_EQ(FormatearTextoAncho(nullptr, {}), u"");
}

}  // namespace
