// Orders from clicks on the game view, read back from the game manager's outgoing list: the
// contextual orders on troops, the moves and their queued records, the armed modes kept by
// Shift, the selection clicks and the developer's shortcuts.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "interface/ResolverEnte.h"
#include "map/ZonaPradera.h"
#include "orders/Aleatorio.h"
#include "platform/KeyCodes.h"
#include "structures/Estructura.h"
#include "structures/Pueblo.h"
#include "tests/interface/PartidaInterfazPrueba.h"
#include "tests/movement/presentation/SonidosPrueba.h"
#include "troops/OrdenTropa.h"

namespace {

class OrdenesClicTest : public PartidaInterfazTest {
protected:
    void Teclas(bool shift, bool ctrl) {
        eventos.PonerTecla(plat::VK_SHIFT, shift);
        eventos.PonerTecla(plat::VK_CONTROL, ctrl);
    }
    void Seleccionar(const std::vector<CTropa*>& tropas) {
        interfaz.DeseleccionarTipo(-1);
        for (CTropa* tropa : tropas) interfaz.SeleccionarEnte(tropa, true);
    }
    // A selection click with the pointer just inside the map point's pixel, after the frame that
    // finds what lies under it.
    void ClicEn(float x, float z) {
        const TPuntoPantalla punto = Pantalla(x, z);
        shell.ratonX = int32_t(punto.x) + 1;
        shell.ratonY = int32_t(punto.y) + 1;
        interfaz.Actualizar(&pantalla.contexto, 0.0f);
        interfaz.ClicSeleccion(float(shell.ratonX), float(shell.ratonY));
    }
    static std::vector<int32_t> Ids(const TOrdenLeida& orden) {
        std::vector<int32_t> ids;
        for (const TEntradaSeleccion& entrada : orden.seleccion) ids.push_back(entrada.id);
        return ids;
    }
};

TEST_F(OrdenesClicTest, AClickOnATroopOrdersByWhoIsSelectedAndWhoIsClicked) {
    modo.depuracion = 0x8 | 0x80;  // every side may be commanded, as in the all-sides setting
    CTropa* propia = Tropa(roma, 6.0f, 6.0f);
    CTropa* otra = Tropa(roma, 8.0f, 6.0f);
    CTropa* herida = Tropa(roma, 10.0f, 6.0f);
    CTropa* enemiga = Tropa(galia, 14.0f, 6.0f);
    CTropa* gala = Tropa(galia, 14.0f, 14.0f);
    herida->DarUnidades().DarCabeza()->elemento->RecibirDanyo(3);
    struct TCaso {
        const char* nombre;
        std::vector<CTropa*> seleccion;
        CTropa* objetivo;
        bool ctrl;
        bool shift;
        int32_t tipo;
        int32_t flags;  // of a move; the target id otherwise
        std::vector<CTropa*> ordenadas;
        int32_t codigoEncolado;
    };
    const TCaso casos[] = {
        {"one's own single troop moves to the pointer", {propia}, propia, false, false,
         ORDEN_MOVER_TROPAS, 0x10, {propia}, 0},
        {"with Ctrl it runs", {propia}, propia, true, false, ORDEN_MOVER_TROPAS, 0x13, {propia}, 0},
        {"an unwounded own troop is protected", {propia}, otra, false, false,
         ORDEN_PROTEGER_TROPA, 0, {propia}, 0},
        {"a wounded own troop is healed", {propia, otra}, herida, false, true,
         ORDEN_ENCOLAR_ORDEN, 0, {propia, otra}, OT_CURAR_TROPA},
        {"an enemy troop is attacked", {propia}, enemiga, false, false, ORDEN_ATACAR, 0, {propia},
         0},
        {"a mixed selection orders only the clicked troop's side", {propia, gala}, enemiga, false,
         false, ORDEN_PROTEGER_TROPA, 0, {gala}, 0},
        {"Shift queues the attack", {propia}, enemiga, false, true, ORDEN_ENCOLAR_ORDEN, 0,
         {propia}, OT_ATACAR},
        {"Shift queues the protection", {propia}, otra, false, true, ORDEN_ENCOLAR_ORDEN, 0,
         {propia}, OT_PROTEGER_TROPA},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        Seleccionar(caso.seleccion);
        Teclas(caso.shift, caso.ctrl);
        Puntero(12.0f, 12.0f);
        interfaz.OrdenSobreTropa(caso.objetivo, caso.ctrl);
        const std::vector<TOrdenLeida> ordenes = gestor.Sacar();
        ASSERT_EQ(ordenes.size(), 1u);
        EXPECT_EQ(ordenes[0].tipo, caso.tipo);
        std::vector<int32_t> esperadas;
        for (const CTropa* tropa : caso.ordenadas) esperadas.push_back(tropa->DarHandle());
        EXPECT_EQ(Ids(ordenes[0]), esperadas);
        if (caso.tipo == ORDEN_MOVER_TROPAS) {
            EXPECT_EQ(ordenes[0].valores.flags, caso.flags);
            EXPECT_NEAR(ordenes[0].valores.punto.x, 12.0f, 0.1f);
            EXPECT_NEAR(ordenes[0].valores.punto.z, 12.0f, 0.1f);
        } else if (caso.tipo == ORDEN_ENCOLAR_ORDEN) {
            EXPECT_EQ(ordenes[0].valores.orden.codigo, caso.codigoEncolado);
            EXPECT_EQ(ordenes[0].valores.orden.valor, caso.objetivo->DarHandle());
            EXPECT_EQ(ordenes[0].valores.orden.notificar, 1);
        } else {
            EXPECT_EQ(ordenes[0].valores.id, caso.objetivo->DarHandle());
        }
    }
}

TEST_F(OrdenesClicTest, MovesGoOutOrAreQueuedWithThePlannerParameter) {
    CTropa* propia = Tropa(roma, 6.0f, 6.0f);
    Seleccionar({propia});
    interfaz.OrdenMoverAPunto(CrearVector2D(12.0f, 9.0f), -1, 0x10, false, false);
    std::vector<TOrdenLeida> ordenes = gestor.Sacar();
    ASSERT_EQ(ordenes.size(), 1u);
    EXPECT_EQ(ordenes[0].tipo, ORDEN_MOVER_TROPAS);
    EXPECT_EQ(ordenes[0].valores.flags, 0x10);
    EXPECT_EQ(ordenes[0].valores.corto, -1);
    EXPECT_EQ(ordenes[0].valores.otroReal, interfaz.DarParametroPlanificador());

    // Into deep water the troop cannot go: nothing is ordered.
    PonerTerreno(AGUA_PROFUNDA);
    interfaz.OrdenMoverAPunto(CrearVector2D(12.0f, 9.0f), -1, 0, false, false);
    EXPECT_TRUE(gestor.Sacar().empty());
    PonerTerreno(NORMAL);

    Teclas(true, false);
    interfaz.EncolarMoverAPunto(CrearVector2D(12.0f, 9.0f), 0x10, false);
    ordenes = gestor.Sacar();
    ASSERT_EQ(ordenes.size(), 1u);
    ASSERT_EQ(ordenes[0].tipo, ORDEN_ENCOLAR_ORDEN);
    const TOrdenTropa& orden = ordenes[0].valores.orden;
    EXPECT_EQ(orden.codigo, OT_MOVER);
    EXPECT_EQ(orden.tipoAccion, 4);
    EXPECT_EQ(orden.bandera, 1);
    EXPECT_EQ(orden.notificar, 1);
    EXPECT_EQ(orden.opciones, 0x10u);
    EXPECT_EQ(orden.valor, -1);
    EXPECT_EQ(orden.parametro, interfaz.DarParametroPlanificador());
    EXPECT_EQ(orden.x, 12.0f);
    EXPECT_EQ(orden.z, 9.0f);
}

TEST_F(OrdenesClicTest, ShiftKeepsAnArmedAttackForTheNextClickAndWithoutItTheModeEnds) {
    CTropa* propia = Tropa(roma, 6.0f, 6.0f);
    CTropa* enemiga = Tropa(galia, 14.0f, 6.0f);
    Seleccionar({propia});
    interfaz.Actualizar(&pantalla.contexto, 0.0f);
    for (bool shift : {true, false}) {
        SCOPED_TRACE(shift ? "with Shift" : "without Shift");
        Teclas(shift, false);
        interfaz.ArmarOrden(2);
        interfaz.PonerFlagsInterfaz(interfaz.DarFlags() & ~IJ_ESPERA_MAYUSCULAS);
        ClicEn(14.0f, 6.0f);
        const std::vector<TOrdenLeida> ordenes = gestor.Sacar();
        ASSERT_EQ(ordenes.size(), 1u);
        EXPECT_EQ(ordenes[0].tipo, shift ? ORDEN_ENCOLAR_ORDEN : ORDEN_ATACAR);
        EXPECT_EQ(interfaz.DarModoOrden(), shift ? 2 : 0);
        EXPECT_EQ((interfaz.DarFlags() & IJ_ESPERA_MAYUSCULAS) != 0, shift);
    }
    EXPECT_EQ(enemiga->DarCivilizacion(), galia);

    // An armed ability queued on the troop under the pointer carries at most 255 characters.
    Teclas(true, false);
    interfaz.ArmarOrden(14);
    interfaz.PonerNombreOrden(std::string(300, 'H').c_str());
    interfaz.ClicSeleccion(float(shell.ratonX), float(shell.ratonY));
    const std::vector<TOrdenLeida> ordenes = gestor.Sacar();
    ASSERT_EQ(ordenes.size(), 1u);
    ASSERT_EQ(ordenes[0].tipo, ORDEN_ENCOLAR_ORDEN);
    EXPECT_EQ(ordenes[0].valores.orden.codigo, OT_HABILIDAD);
    EXPECT_EQ(ordenes[0].valores.orden.valor, enemiga->DarHandle());
    EXPECT_EQ(std::string(ordenes[0].valores.orden.nombre), std::string(255, 'H'));
}

TEST_F(OrdenesClicTest, ClicksSelectOneToggleWithShiftAndCtrlOnGroundTakesEveryOwnTroop) {
    CTropa* una = Tropa(roma, 6.0f, 6.0f);
    CTropa* otra = Tropa(roma, 8.0f, 12.0f);
    Tropa(galia, 14.0f, 6.0f);
    interfaz.SeleccionarUnico(una->DarHandle());
    ASSERT_EQ(interfaz.DarSeleccion().size(), 1u);
    EXPECT_EQ(interfaz.DarSeleccion()[0]->id, una->DarHandle());
    Teclas(true, false);
    interfaz.AlternarSeleccion(otra->DarHandle());
    EXPECT_EQ(interfaz.DarSeleccion().size(), 2u);
    interfaz.AlternarSeleccion(una->DarHandle());
    ASSERT_EQ(interfaz.DarSeleccion().size(), 1u);
    EXPECT_EQ(interfaz.DarSeleccion()[0]->id, otra->DarHandle());

    Teclas(false, true);
    Puntero(2.0f, 18.0f);
    interfaz.Actualizar(&pantalla.contexto, 0.0f);
    interfaz.ClicSeleccionTipo();
    std::vector<int32_t> ids;
    for (const TRefEnte* ref : interfaz.DarSeleccion()) ids.push_back(ref->id);
    EXPECT_EQ(ids, (std::vector<int32_t>{una->DarHandle(), otra->DarHandle()}));
}

TEST_F(OrdenesClicTest, TheDevelopersShortcutsStayOutOfNetworkGamesAndGoByOrderWhenAsked) {
    CTropa* propia = Tropa(roma, 6.0f, 6.0f);
    Seleccionar({propia});
    const auto vida = [&] { return propia->DarUnidades().DarCabeza()->elemento->DarVida(); };
    const int32_t antes = vida();
    modo.partidaRed = true;
    interfaz.DanyarTropaDepuracion(propia->DarHandle(), 1);
    interfaz.AvanzarTropas(false);
    EXPECT_EQ(vida(), antes);
    EXPECT_TRUE(gestor.Sacar().empty());

    interfaz.AvanzarTropas(true);
    const std::vector<TOrdenLeida> ordenes = gestor.Sacar();
    ASSERT_EQ(ordenes.size(), 1u);
    EXPECT_EQ(ordenes[0].tipo, ORDEN_MOVER_TROPAS);
    const TVector2D desde = propia->DarPosicion2D();
    const float dx = ordenes[0].valores.punto.x - desde.x;
    const float dz = ordenes[0].valores.punto.z - desde.z;
    EXPECT_NEAR(dx * dx + dz * dz, 100.0f, 0.5f);

    modo.partidaRed = false;
    interfaz.DanyarTropaDepuracion(propia->DarHandle(), 1);
    EXPECT_EQ(vida(), antes - 1);
}

TEST_F(OrdenesClicTest, TheClickHandlersLeaveTheGameGeneratorAsFound) {
    CTropa* propia = Tropa(roma, 6.0f, 6.0f);
    CTropa* enemiga = Tropa(galia, 14.0f, 6.0f);
    const uint32_t semilla = DarSemillaAleatorio();
    Seleccionar({propia});
    interfaz.OrdenSobreTropa(enemiga, false);
    interfaz.OrdenMoverAPunto(CrearVector2D(12.0f, 9.0f), -1, 0, false, false);
    interfaz.SeleccionarUnico(enemiga->DarHandle());
    EXPECT_EQ(DarSemillaAleatorio(), semilla);
}

}  // namespace

namespace {

// A structure whose hostility and construction site the test sets.
class CEstructuraClic : public CEstructura {
public:
    bool EsHostilPara(const CCivilizacion*) const override { return hostil; }
    bool EsAndamio() const override { return andamio; }
    bool hostil = false;
    bool andamio = false;
};

TEST_F(OrdenesClicTest, AClickOnAStructureAttacksItOrBuildsOrRepairsItBehindTheQueue) {
    CTropa* propia = Tropa(roma, 6.0f, 6.0f);
    CTropa* ocupada = Tropa(roma, 8.0f, 6.0f);
    ocupada->PonerFlags(ocupada->DarFlags() | 0x1000);
    CEstructuraClic estructura;
    ASSERT_EQ(estructura.Init(&mundo), 0);
    // With Shift every one goes out: the troops carry them out when their turn comes.
    struct TCaso {
        const char* nombre;
        bool hostil;
        bool andamio;
        bool shift;
        int32_t tipo;
        int32_t codigo;
        int32_t accion;
    };
    const TCaso casos[] = {
        {"a hostile structure's attack is queued", true, false, true, ORDEN_ENCOLAR_ORDEN, OT_ATACAR, -1},
        {"a friendly site is built on", false, true, true, ORDEN_ENCOLAR_ORDEN, OT_CONSTRUIR, 19},
        {"a friendly structure is repaired", false, false, true, ORDEN_ENCOLAR_ORDEN, OT_REPARAR,
         18},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        estructura.hostil = caso.hostil;
        estructura.andamio = caso.andamio;
        Seleccionar({propia, ocupada});
        Teclas(caso.shift, false);
        interfaz.OrdenSobreEstructura(&estructura, false);
        const std::vector<TOrdenLeida> ordenes = gestor.Sacar();
        ASSERT_EQ(ordenes.size(), 1u);
        EXPECT_EQ(ordenes[0].tipo, caso.tipo);
        // The troop that takes no orders from clicks is left out.
        EXPECT_EQ(Ids(ordenes[0]), std::vector<int32_t>{propia->DarHandle()});
        EXPECT_EQ(ordenes[0].valores.orden.codigo, caso.codigo);
        EXPECT_EQ(ordenes[0].valores.orden.tipoAccion, caso.accion);
        EXPECT_EQ(ordenes[0].valores.orden.valor, estructura.DarHandle());
    }
}

// An order none of the selection can carry out is refused aloud, once, by the troop nearest
// the camera; a click selecting a troop has it answer.
TEST_F(OrdenesClicTest, ARefusedOrderAndASelectionAreHeardThroughTheVoices) {
    // The interface starts its voices and watches; the voices take the sound manager plugged
    // in when they start, so they start again on this one.
    EXPECT_TRUE(interfaz.DarVocesUnidades().EstaInicializado());
    EXPECT_EQ(static_cast<CVigilanciaOrdenes*>(interfaz.DarVigilanciaOrdenes())->DarPropietario(),
              &interfaz);
    prueba::CSonidosPrueba sonidos;
    interfaz.DarVocesUnidades().Init(0);
    CTropa* propia = Tropa(roma, 6.0f, 6.0f);
    CTropa* herida = Tropa(roma, 10.0f, 6.0f);
    herida->DarUnidades().DarCabeza()->elemento->RecibirDanyo(3);
    PonerJugadorLocal(DarJugadorDeCivilizacion(roma));
    interfaz.SeleccionarUnico(propia->DarHandle());
    interfaz.OrdenSobreTropa(herida, false);
    EXPECT_TRUE(gestor.Sacar().empty());
    EXPECT_EQ(sonidos.Nombres(), (std::vector<std::string>{"IxLS", "IANO"}));
}

}  // namespace

namespace {

// A village without a definition, placed nowhere.
class CPuebloClic : public CPueblo {
public:
    int Iniciar(CMundo* mundo) {
        const int resultado = CEstructura::Init(mundo);
        PonerTipoEstructura(PUEBLO);
        return resultado;
    }
};

// One click on a village without a garrison: the builders build it; the others have nothing
// to go into yet, so no empty order goes out for them.
TEST_F(OrdenesClicTest, AVillageWithoutGarrisonClickedByBuildersAndOthersGetsOnlyTheGarrison) {
    CDefinicionesTropaPrueba::Unidad("ZAPADOR", "INFANTERIA_LIGERA", -1, "CUADRO")->flags |= 0x200;
    CTropa* zapadores = Tropa(roma, 6.0f, 6.0f, "ZAPADOR");
    CTropa* soldados = Tropa(roma, 8.0f, 6.0f);
    CPuebloClic pueblo;
    ASSERT_EQ(pueblo.Iniciar(&mundo), 0);
    Seleccionar({zapadores, soldados});
    Teclas(true, false);
    interfaz.OrdenSobreEstructura(&pueblo, false);
    const std::vector<TOrdenLeida> ordenes = gestor.Sacar();
    ASSERT_EQ(ordenes.size(), 1u);
    EXPECT_EQ(ordenes[0].tipo, ORDEN_ENCOLAR_ORDEN);
    EXPECT_EQ(ordenes[0].valores.orden.codigo, OT_CONSTRUIR_GUARNICION);
    EXPECT_EQ(ordenes[0].valores.orden.tipoAccion, 19);
    EXPECT_EQ(ordenes[0].valores.orden.valor, pueblo.DarHandle());
    EXPECT_EQ(Ids(ordenes[0]), std::vector<int32_t>{zapadores->DarHandle()});
}

}  // namespace

namespace {

// Join and distribute send one order per kind of troop: type and civilization alike, in the
// order the kinds first appear in the selection.
TEST_F(OrdenesClicTest, JoinAndDistributeSendOneOrderPerTypeAndCivilization) {
    modo.depuracion = 0x8 | 0x80;  // every side may be commanded, as in the all-sides setting
    CDefinicionesTropaPrueba::Unidad("LANCERO", "INFANTERIA_LIGERA", -1, "CUADRO");
    CTropa* a = Tropa(roma, 6.0f, 6.0f);
    CTropa* lancero = Tropa(roma, 8.0f, 6.0f, "LANCERO");
    CTropa* gala = Tropa(galia, 10.0f, 6.0f);
    CTropa* b = Tropa(roma, 12.0f, 6.0f);
    CTropa* otroLancero = Tropa(roma, 14.0f, 6.0f, "LANCERO");
    CTropa* otraGala = Tropa(galia, 16.0f, 6.0f);
    const std::vector<std::vector<CTropa*>> esperados = {
        {a, b}, {lancero, otroLancero}, {gala, otraGala}};
    for (const int32_t tipo : {ORDEN_UNIR_TROPAS, ORDEN_DISTRIBUIR_TROPAS}) {
        SCOPED_TRACE(tipo);
        Seleccionar({a, lancero, gala, b, otroLancero, otraGala});
        interfaz.UnirDistribuir(tipo);
        const std::vector<TOrdenLeida> ordenes = gestor.Sacar();
        ASSERT_EQ(ordenes.size(), esperados.size());
        for (size_t i = 0; i < esperados.size(); i++) {
            EXPECT_EQ(ordenes[i].tipo, tipo);
            EXPECT_EQ(ordenes[i].valores.entero, 0);
            std::vector<int32_t> ids;
            for (const CTropa* tropa : esperados[i]) ids.push_back(tropa->DarHandle());
            EXPECT_EQ(Ids(ordenes[i]), ids);
        }
    }
}

// The armed join takes the troop clicked as the one the selected troop joins; the selection
// stays as it was and the mode ends.
TEST_F(OrdenesClicTest, TheArmedJoinLeadsWithTheTroopUnderThePointer) {
    CTropa* seleccionada = Tropa(roma, 6.0f, 6.0f);
    CTropa* objetivo = Tropa(roma, 14.0f, 6.0f);
    Seleccionar({seleccionada});
    interfaz.ArmarOrden(3);
    ClicEn(14.0f, 6.0f);
    const std::vector<TOrdenLeida> ordenes = gestor.Sacar();
    ASSERT_EQ(ordenes.size(), 1u);
    EXPECT_EQ(ordenes[0].tipo, ORDEN_UNIR_TROPAS);
    EXPECT_EQ(Ids(ordenes[0]),
              (std::vector<int32_t>{objetivo->DarHandle(), seleccionada->DarHandle()}));
    ASSERT_EQ(interfaz.DarSeleccion().size(), 1u);
    EXPECT_EQ(interfaz.DarSeleccion()[0]->id, seleccionada->DarHandle());
    EXPECT_EQ(interfaz.DarModoOrden(), 0);
}

}  // namespace

namespace {

// A type selection takes the target's definition, the types whose group names the target's
// type or shares its group (case aside); a type of no group stays out.
TEST_F(OrdenesClicTest, ATypeSelectionTakesTheTroopsOfTheTargetsTypeAndGroup) {
    const auto unidad = [](const char* nombre, const char* grupo) {
        TDefUnidad* tipo = CDefinicionesTropaPrueba::Unidad(nombre, "INFANTERIA_LIGERA", -1, "CUADRO");
        CopiarTexto(tipo->grupoSeleccion, grupo);
    };
    unidad("LANCERO", "infanteria");
    unidad("HONDERO", "SOLDADO");
    unidad("ARQUERO", "");
    CopiarTexto(tipo->grupoSeleccion, "INFANTERIA");
    CTropa* objetivo = Tropa(roma, 6.0f, 6.0f);
    CTropa* igual = Tropa(roma, 8.0f, 6.0f);
    CTropa* lancero = Tropa(roma, 10.0f, 6.0f, "LANCERO");
    CTropa* hondero = Tropa(roma, 12.0f, 6.0f, "HONDERO");
    Tropa(roma, 14.0f, 6.0f, "ARQUERO");
    Tropa(galia, 16.0f, 6.0f);
    interfaz.SeleccionarTipoEnPantalla(objetivo->DarHandle());
    std::vector<int32_t> ids;
    for (const TRefEnte* ref : interfaz.DarSeleccion()) ids.push_back(ref->id);
    EXPECT_EQ(ids, (std::vector<int32_t>{objetivo->DarHandle(), igual->DarHandle(),
                                         lancero->DarHandle(), hondero->DarHandle()}));
}

}  // namespace

namespace {

// The village panel's options are kept by the selected village itself: nothing is ordered.
TEST_F(OrdenesClicTest, TheVillageOptionsAreKeptByTheSelectedVillageWithoutAnOrder) {
    CPuebloClic pueblo;
    ASSERT_EQ(pueblo.Iniciar(&mundo), 0);
    interfaz.RegistrarEnte(pueblo.DarHandle(), TIPO_EA, 0);
    interfaz.SeleccionarEnte(&pueblo, true);
    ASSERT_TRUE(interfaz.EsPuebloUnico());
    interfaz.PonerOpcionPueblo1(1);
    EXPECT_EQ(pueblo.DarFlagsPanel()[0], 1);
    EXPECT_EQ(pueblo.DarFlagsPanel()[1], 0);
    interfaz.PonerOpcionPueblo2(1);
    interfaz.PonerOpcionPueblo1(0);
    EXPECT_EQ(pueblo.DarFlagsPanel()[0], 0);
    EXPECT_EQ(pueblo.DarFlagsPanel()[1], 1);
    EXPECT_TRUE(gestor.Sacar().empty());
}

// With Shift, a click on a route banner of a selected troop takes that point off its route, by
// the order button or by the armed move; elsewhere the move is queued.
TEST_F(OrdenesClicTest, AShiftClickOnARouteBannerTakesThatPointOffTheRoute) {
    CTropa* propia = Tropa(roma, 6.0f, 6.0f);
    ASSERT_NE(propia->DarPendon(), nullptr);
    ASSERT_TRUE(propia->PlantarPendon(CrearVector2D(12.0f, 9.0f), -1));
    const auto clicArmado = [&] {
        interfaz.ArmarOrden(1);
        interfaz.ClicSeleccion(float(shell.ratonX), float(shell.ratonY));
    };
    const std::vector<std::function<void()>> clics = {[&] { interfaz.OrdenEnPuntero(false); },
                                                      clicArmado};
    for (const auto& clic : clics) {
        Seleccionar({propia});
        Teclas(true, false);
        Puntero(12.0f, 9.0f);
        interfaz.Actualizar(&pantalla.contexto, 0.0f);
        clic();
        std::vector<TOrdenLeida> ordenes = gestor.Sacar();
        ASSERT_EQ(ordenes.size(), 1u);
        EXPECT_EQ(ordenes[0].tipo, ORDEN_QUITAR_PUNTO_RUTA);
        EXPECT_EQ(ordenes[0].valores.punto.x, 12.0f);
        EXPECT_EQ(ordenes[0].valores.punto.z, 9.0f);
        EXPECT_EQ(ordenes[0].valores.corto, -1);
        EXPECT_EQ(Ids(ordenes[0]), std::vector<int32_t>{propia->DarHandle()});

        Puntero(3.0f, 15.0f);
        interfaz.Actualizar(&pantalla.contexto, 0.0f);
        clic();
        ordenes = gestor.Sacar();
        ASSERT_EQ(ordenes.size(), 1u);
        EXPECT_EQ(ordenes[0].tipo, ORDEN_ENCOLAR_ORDEN);
        interfaz.DesarmarOrden();
    }
}

// The armed attack of a selection with archers on tall grass the player sees strikes that meadow:
// the order names it by its place in the world's list (the second here, after one the click
// misses). The player's own view of the grass is looked up as the grass keeps it, numbering the
// players from 1; Roma is player 0.
TEST_F(OrdenesClicTest, AnArmedAttackOnTallGrassStrikesTheMeadowThePlayerSees) {
    TDefUnidad* arquero = CDefinicionesTropaPrueba::Unidad("ARQUERO", "ARQUERO", -1, "CUADRO");
    arquero->flags |= FLAG_ATACA_DISTANCIA;
    const TDefUnidad* hierba = CDefinicionesTropaPrueba::Unidad("HIERBA", "PRADERA", -1, "CUADRO");
    // Meadows of 4 x 4 cells from (2, 14) and from (10, 10).
    for (const auto& [ox, oz] : {std::pair{2, 14}, std::pair{10, 10}}) {
        auto* zona = new CZonaPradera;
        ASSERT_EQ(zona->Init(&mundo, 4, 4, ox, oz, hierba), 0);
        for (int fila = 0; fila < 4; fila++) {
            for (int columna = 0; columna < 4; columna++) {
                zona->MarcarCasilla(fila, columna);
                TCasillaLogica& casilla = mundo.DarMapa().DarCasilla(ox + columna, oz + fila);
                casilla.palabra[0] = casilla.palabra[1] = PonerTipoTerreno(0, PRADERA);
            }
        }
        zona->PonerIndice(mundo.DarPraderas().DarNumElementos());
        ASSERT_EQ(mundo.DarPraderas().Insertar(zona, -1), 0);
    }
    ASSERT_EQ(roma->DarJugador(), 0);
    CTropa* arqueros = Tropa(roma, 6.0f, 6.0f, "ARQUERO");
    Seleccionar({arqueros});
    interfaz.ArmarOrden(2);
    ClicEn(11.5f, 11.5f);
    const std::vector<TOrdenLeida> ordenes = gestor.Sacar();
    ASSERT_EQ(ordenes.size(), 1u);
    EXPECT_EQ(ordenes[0].tipo, ORDEN_ATACAR_PRADERA);
    EXPECT_EQ(ordenes[0].valores.corto, 1);
    EXPECT_EQ(Ids(ordenes[0]), std::vector<int32_t>{arqueros->DarHandle()});
}

}  // namespace

namespace {

// Two armies mixed in a fight, seen through the game camera: the boxes of a soldier and of an
// enemy just behind him overlap on the screen, and the enemy's troop was marked first. A click on
// the soldier in front selects his troop.
class ClicEnMultitudTest : public OrdenesClicTest {
protected:
    void SetUp() override {
        OrdenesClicTest::SetUp();
        camara.PonerAspecto(float(kAlto) / float(kAncho));
        camara.MirarPunto(CrearVector2D(10.0f, 10.0f), false, true);
        camara.vistaCambiada = true;
        camara.Actualizar(1.0f);
        pantalla.contexto.End();
        ASSERT_EQ(pantalla.contexto.Init(&pantalla.display, pantalla.display.DarBackBuffer(),
                                         camara),
                  0);
    }
    // A troop whose soldiers the local player sees and the interface marks every frame, as the
    // game's are.
    CTropa* TropaMarcada(CCivilizacion* civilizacion, const TVector3& punto, int32_t soldados) {
        CTropa* tropa =
            mundo.CrearTropa(civilizacion, 0.0f, punto, soldados, "SOLDADO", "CUADRO", false);
        EXPECT_NE(tropa, nullptr);
        if (tropa == nullptr) return nullptr;
        for (auto* nodo = tropa->DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
            nodo->elemento->PonerVisible(true);
        }
        return tropa;
    }
    // A map point that the view shows some 30 pixels from its left edge, at the height of the
    // given point.
    TVector3 JuntoAlBordeIzquierdo(const TVector3& desde) const {
        TVector3 derecha;
        CrearVector3(1.0f, 0.0f, 0.0f).Rotar(CCamara::Rotacion(0.0f, camara.angulo.y, 0.0f), &derecha);
        TVector3 punto = desde;
        TPuntoPantalla pantallaPunto;
        while (pantalla.contexto.ProyectarPunto(punto, &pantallaPunto) && pantallaPunto.x > 30.0f) {
            punto = punto.Sumar(derecha.Escalar(pantallaPunto.x > 0.0f ? -0.05f : 0.05f));
        }
        return punto;
    }
    static CUnidad* Soldado(CTropa* tropa) { return tropa->DarUnidades().DarCabeza()->elemento; }
    // A troop comes into the local player's view or leaves it (the fog).
    void Ver(CTropa* tropa, bool ve) {
        const auto bit = uint16_t(roma->DarMascara());
        const uint16_t mascara = tropa->DarMascaraVisibilidad();
        tropa->PonerMascaraVisibilidad(ve ? mascara | bit : mascara & uint16_t(~bit));
        for (auto* nodo = tropa->DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
            nodo->elemento->PonerVisible(ve);
        }
    }
};

// Where the soldier clicked stands, and what stands around him on the screen.
struct TCasoClic {
    const char* caso;
    int32_t soldados;      // in the own troop, in its square
    float enemigoDelante;  // map units towards the eye an enemy troop stands; 0 none
    bool enemigoOculto;    // the enemy is hidden from the local player (fog)
    bool enemigoCae;       // the enemy, hidden once and seen again, falls before the click
    bool enBorde;          // the own troop stands at the screen's left edge
    float altura;          // of the point clicked on the soldier, above his feet; the middle
                           // of his box when an enemy stands in front or at the edge
};

TEST_F(ClicEnMultitudTest, AClickOnASoldierSelectsTheTroopHeIsDrawnIn) {
    const TCasoClic casos[] = {
        {"alone", 1, 0.0f, false, false, false, 0.8f},
        {"in his own troop's crowd", 9, 0.0f, false, false, false, 0.8f},
        // His shoulders, which the box of the enemy behind him covers too.
        {"in front of an enemy", 1, -0.5f, false, false, false, 0.8f},
        {"behind an enemy hidden in the fog", 9, 0.1f, true, false, false, 0.0f},
        {"where an enemy once hidden fell", 9, 0.1f, false, true, false, 0.0f},
        {"at the screen's edge", 1, 0.0f, false, false, true, 0.8f},
    };
    // The view's forward direction on the map: further along it stands behind, higher on the
    // screen.
    TVector3 adelante;
    CrearVector3(0.0f, 0.0f, 1.0f).Rotar(CCamara::Rotacion(0.0f, camara.angulo.y, 0.0f), &adelante);
    for (const TCasoClic& caso : casos) {
        SCOPED_TRACE(caso.caso);
        TVector3 sitio = CrearVector3(10.0f, 0.0f, 10.0f);
        if (caso.enBorde) sitio = JuntoAlBordeIzquierdo(sitio);
        CTropa* enemiga = nullptr;
        if (caso.enemigoDelante != 0.0f) {
            enemiga = TropaMarcada(galia, sitio.Restar(adelante.Escalar(caso.enemigoDelante)), 1);
        }
        const int32_t idEnemiga = enemiga != nullptr ? enemiga->DarHandle() : -1;
        CTropa* propia = TropaMarcada(roma, sitio, caso.soldados);
        ASSERT_NE(propia, nullptr);
        if (enemiga != nullptr && (caso.enemigoOculto || caso.enemigoCae)) Ver(enemiga, false);
        interfaz.Actualizar(&pantalla.contexto, 0.0f);
        if (caso.enemigoCae) {
            Ver(enemiga, true);
            interfaz.Actualizar(&pantalla.contexto, 0.0f);
            // As the world lets soldiers fall: out of their troop at once, their bodies gone
            // once the death has played, and the troop they leave empty with them.
            while (enemiga->DarUnidades().DarCabeza() != nullptr) {
                CUnidad* caido = Soldado(enemiga);
                caido->Retirar();
                mundo.DestruirUnidad(caido);
            }
            if (ResolverTropa(&mundo, TRefEnte{idEnemiga, REF_TROPA}) != nullptr) {
                mundo.DestruirTropa(enemiga);
            }
        }
        // The soldier nearest the troop's middle, clicked on his shoulders.
        CUnidad* clicado = nullptr;
        for (auto* nodo = propia->DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
            const TVector3 p = nodo->elemento->DarPosicion3D();
            if (clicado == nullptr || p.Restar(sitio).ModuloCuadrado() <
                                          clicado->DarPosicion3D().Restar(sitio).ModuloCuadrado()) {
                clicado = nodo->elemento;
            }
        }
        TVector3 pecho = clicado->DarPosicion3D();
        pecho.y += caso.altura;
        TPuntoPantalla punto;
        ASSERT_TRUE(pantalla.contexto.ProyectarPunto(pecho, &punto));
        if (caso.enemigoDelante > 0.0f || caso.enBorde) {
            // The middle of his box, which the box of the enemy just in front covers too; by the
            // screen's edge the box, measured at his feet, leaves his leaning chest out.
            int32_t caja[4] = {};
            ASSERT_TRUE(clicado->DarCajaPantalla(&pantalla.contexto, caja));
            punto = TPuntoPantalla{float(caja[0] + caja[2] / 2), float(caja[1] + caja[3] / 2)};
        }
        ASSERT_GE(punto.x, 0.0f);
        shell.ratonX = int32_t(punto.x);
        shell.ratonY = int32_t(punto.y);
        interfaz.Actualizar(&pantalla.contexto, 0.0f);
        interfaz.ClicSeleccion(punto.x, punto.y);
        ASSERT_EQ(interfaz.DarSeleccion().size(), 1u);
        EXPECT_EQ(interfaz.DarSeleccion()[0]->id, propia->DarHandle());
        interfaz.DeseleccionarTipo(-1);
        mundo.DestruirTropa(propia);
        // A troop that lost its last soldier may have gone with him.
        if (CTropa* queda = enemiga != nullptr ? ResolverTropa(&mundo, TRefEnte{idEnemiga, REF_TROPA})
                                               : nullptr) {
            mundo.DestruirTropa(queda);
        }
        interfaz.Actualizar(&pantalla.contexto, 0.0f);
    }
}

// Whether the local player is shown an enemy soldier, and what the pointer on him then does.
struct TCasoNiebla {
    const char* caso;
    bool ocultoAntes;  // hidden in the fog for a frame before the pointer comes
    bool oculto;       // hidden in the fog when the pointer is on him
};

// The pointer resting on an enemy soldier: one the player sees is the entity under the pointer
// and the order button sends the selected troop against him; one hidden in the fog is neither,
// the order goes to the ground under him; seen again, he answers again.
TEST_F(ClicEnMultitudTest, AnEnemyHiddenInTheFogIsNeitherHoveredNorAttackedAndOneSeenIs) {
    const TCasoNiebla casos[] = {
        {"seen", false, false},
        {"hidden in the fog", false, true},
        {"seen again after being hidden", true, false},
    };
    for (const TCasoNiebla& caso : casos) {
        SCOPED_TRACE(caso.caso);
        CTropa* propia = TropaMarcada(roma, CrearVector3(7.0f, 0.0f, 10.0f), 1);
        CTropa* enemiga = TropaMarcada(galia, CrearVector3(11.0f, 0.0f, 10.0f), 1);
        ASSERT_TRUE(propia && enemiga);
        Seleccionar({propia});
        int32_t caja[4] = {};
        ASSERT_TRUE(Soldado(enemiga)->DarCajaPantalla(&pantalla.contexto, caja));
        shell.ratonX = caja[0] + caja[2] / 2;
        shell.ratonY = caja[1] + caja[3] / 2;
        Ver(enemiga, !caso.ocultoAntes);
        interfaz.Actualizar(&pantalla.contexto, 0.0f);
        Ver(enemiga, !caso.oculto);
        interfaz.Actualizar(&pantalla.contexto, 0.0f);
        const bool bajoPuntero = ResolverTropa(&mundo, interfaz.DarRefBajoPuntero()) == enemiga;
        EXPECT_EQ(bajoPuntero, !caso.oculto) << "the soldier under the pointer";
        interfaz.OrdenEnPuntero(false);
        const std::vector<TOrdenLeida> ordenes = gestor.Sacar();
        ASSERT_EQ(ordenes.size(), 1u);
        EXPECT_EQ(ordenes[0].tipo, caso.oculto ? ORDEN_MOVER_TROPAS : ORDEN_ATACAR);
        if (!caso.oculto) EXPECT_EQ(ordenes[0].valores.id, enemiga->DarHandle());
        interfaz.DeseleccionarTipo(-1);
        mundo.DestruirTropa(propia);
        mundo.DestruirTropa(enemiga);
        interfaz.Actualizar(&pantalla.contexto, 0.0f);
    }
}

}  // namespace
