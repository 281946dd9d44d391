// The selection groups over a small world with the in-game layout's group bar: assigning moves a
// troop between groups and shows its number, recalling takes the group back (a lone troop seated
// in a tower recalls the tower), the scripts hear both; the hero groups follow the shown
// civilization; the camera jumps go to the selection (a scout hero and its familiar in turn), back
// through the notices, and stay away from unexplored ground; the whole-army selections.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "frontend/Configuracion.h"
#include "gui/ControlGUI.h"
#include "gui/VentanaGUI.h"
#include "interface/Camara.h"
#include "interface/GestorEventos.h"
#include "interface/InterfazJuego.h"
#include "movement/presentation/IconosTropa.h"
#include "platform/KeyCodes.h"
#include "tests/interface/ModoJuegoInterfazPrueba.h"
#include "tests/structures/EstructurasPrueba.h"
#include "tests/world/DefinicionesTropaPrueba.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"

namespace {

// Builds troops, heroes and structures of two civilizations in a small world and drives the
// interface's own calls on them, checking the groups, the selection, the watch codes and the
// camera afterwards. SetUp joins world, mode, interface, event manager and camera by plain
// pointers, so they are started in that order and taken down before the base fixture ends the
// world. A test usually creates entities through the helpers, which also register them, selects
// them, and then makes the call under test. Which civilization is local and which one is shown are
// separate settings, and each test sets just those it needs.
class GruposSeleccionTest : public prueba::EstructurasPrueba {
protected:
    void SetUp() override {
        prueba::EstructurasPrueba::SetUp();
        soldado = CDefinicionesTropaPrueba::Unidad("SOLDADO", "INFANTERIA_LIGERA", -1, "CUADRO");
        arquero = CDefinicionesTropaPrueba::Unidad("ARQUERO", "ARQUERO", -1, "CUADRO");
        // A named scout: each troop of it is a hero of its civilization.
        heroe = CDefinicionesTropaPrueba::Unidad("ARMINIO", "ARMINIO", -1, "SUELTA");
        heroe->flags |= FLAG_EXPLORADOR;
        std::snprintf(heroe->nombreUnidad, sizeof heroe->nombreUnidad, "Arminio");
        lobo = CDefinicionesTropaPrueba::Unidad("LOBO_SCOUT", "LOBO_SCOUT", -1, "SUELTA");
        CDefinicionesTropaPrueba::Raza("Romanos", nullptr);
        ASSERT_EQ(mundo.DarAlturasTerreno().Init(prueba::kLadoMapaEstructuras,
                                                 prueba::kLadoMapaEstructuras),
                  0);
        mundo.PonerCargado(true);
        roma = mundo.DarCivilizaciones()[0];
        galia = mundo.DarCivilizaciones()[1];
        // GROUP_BAR belongs to the shared configuration, so the value found here is kept for
        // TearDown. It is switched on before Init so that the interface starts with the bar
        // enabled.
        barraAntes = DarConfiguracion()->GROUP_BAR;
        DarConfiguracion()->GROUP_BAR = true;
        // The order matters: the mode must know its world before the interface is started with
        // that mode, and the event manager is started with the interface. The camera gets its map
        // after its own Init and only then goes to the interface.
        modo.mundo = &mundo;
        ASSERT_EQ(interfaz.Init(&modo, 0), 0);
        ASSERT_EQ(eventos.Init(&interfaz, &modo), 0);
        ASSERT_EQ(camara.Init(), 0);
        camara.PonerMapa(&mundo.DarMapa());
        interfaz.PonerCamara(&camara);
    }
    void TearDown() override {
        // Goes from the users to the used: the event manager was given the interface's address, so
        // it ends first, and the base fixture comes last because the world belongs to it.
        eventos.End();
        interfaz.Liberar();
        camara.End();
        DarConfiguracion()->GROUP_BAR = barraAntes;
        prueba::EstructurasPrueba::TearDown();
    }

    // Creates a troop and registers it with the interface, which the selection and group calls
    // look up by handle. One soldier gives the loose formation "SUELTA" and any other number
    // "CUADRO", so heroes and familiars pass 1. A failed creation is reported by the EXPECT and
    // comes back as null.
    CTropa* Tropa(CCivilizacion* civilizacion, const char* tipo, float x, float z,
                  int32_t soldados = 4) {
        CTropa* tropa = mundo.CrearTropa(civilizacion, 0.0f, CrearVector3(x, 0.0f, z), soldados,
                                         tipo, soldados == 1 ? "SUELTA" : "CUADRO", false);
        EXPECT_NE(tropa, nullptr);
        if (tropa != nullptr) interfaz.RegistrarEnte(tropa->DarHandle(), TIPO_TROPA, 1);
        return tropa;
    }
    CTropa* Heroe(float x, float z) { return Tropa(roma, "ARMINIO", x, z, 1); }
    // Clears the whole selection first, so the listed entities end up as the only ones selected,
    // whatever an earlier step left behind.
    void Seleccionar(std::initializer_list<CEnte*> entes) {
        interfaz.DeseleccionarTipo(-1);
        for (CEnte* ente : entes) interfaz.SeleccionarEnte(ente, true);
    }
    // The watch codes heard since the mark.
    std::vector<int32_t> Vigilancias(size_t desde) const {
        // The list of codes is only read here, never emptied, so a test notes its size before an
        // action and gets what was appended since. With 5 codes at the mark and 22 and 20 after
        // it, the result is {22, 20}. The mark must not exceed the present size.
        const std::vector<int32_t>& todas = interfaz.DarOrdenesVigiladas();
        return std::vector<int32_t>(todas.begin() + long(desde), todas.end());
    }
    // A control missing from the layout counts as hidden, but the EXPECT still fails the test, so
    // a misspelt name cannot pass for a hidden button.
    bool Oculto(const char* nombre) const {
        const CControlGUI* control = interfaz.DarPantallaJuego()->BuscarHijo(nombre);
        EXPECT_NE(control, nullptr) << nombre;
        return control == nullptr || control->TieneFlags(F_HIDDEN);
    }
    TVector2D Mira() const { return camara.DarPuntoSuelo(); }

    CDefinicionesTropaPrueba definicionesTropa;
    CServiciosShellPrueba shell;
    CRaizDatosJuego raiz;
    // Members are destroyed in reverse order of declaration, so the mode outlives the interface,
    // and the interface outlives the event manager that was given its address.
    CModoJuegoInterfazPrueba modo;
    CInterfazJuego interfaz;
    CGestorEventos eventos;
    CCamara camara;
    TDefUnidad* soldado = nullptr;
    TDefUnidad* arquero = nullptr;
    TDefUnidad* heroe = nullptr;
    TDefUnidad* lobo = nullptr;
    CCivilizacion* roma = nullptr;
    CCivilizacion* galia = nullptr;
    bool barraAntes = false;
};

// --- assigning and recalling ---

TEST_F(GruposSeleccionTest, AssigningMovesATroopToTheNewGroupAndShowsItsNumber) {
    CTropa* tropa = Tropa(roma, "SOLDADO", 5.0f, 5.0f);
    const int32_t id = tropa->DarHandle();
    roma->PonerLocal(true);
    Seleccionar({tropa});
    interfaz.AsignarGrupo(3, false, false);
    EXPECT_EQ(interfaz.DarGrupo(3), std::vector<int32_t>{id});
    EXPECT_EQ(tropa->DarIconos()->DarNumeroGrupo(), 3);

    // The handle is that of a soldier, not of the troop. Forgetting it must not be taken for the
    // loss of the troop, whose membership and number stay.
    interfaz.OlvidarUnidad(tropa->DarUnidad(0)->DarHandle(), false);
    EXPECT_EQ(tropa->DarIconos()->DarNumeroGrupo(), 3) << "a soldier that goes leaves the number";

    // No call empties group 3 in between: assigning to 5 has to take the troop out of its old
    // group itself, since a troop belongs to one numbered group at a time.
    interfaz.AsignarGrupo(5, false, false);
    EXPECT_TRUE(interfaz.DarGrupo(3).empty());
    EXPECT_EQ(interfaz.DarGrupo(5), std::vector<int32_t>{id});
    EXPECT_EQ(interfaz.DarGrupoDe(id), 5);
    EXPECT_EQ(interfaz.PrimeroDeGrupo(5), id);
    EXPECT_EQ(tropa->DarIconos()->DarNumeroGrupo(), 5);
    EXPECT_TRUE(std::find(interfaz.DarRefsTropas().begin(), interfaz.DarRefsTropas().end(),
                          interfaz.BuscarRef(id, REF_TROPA)) == interfaz.DarRefsTropas().end())
        << "a troop in a group is no more among the troops without one";

    interfaz.VaciarGrupo(5);
    EXPECT_TRUE(interfaz.DarGrupo(5).empty());
    EXPECT_EQ(interfaz.DarGrupoDe(id), -1);
    EXPECT_EQ(interfaz.PrimeroDeGrupo(5), -1);
    EXPECT_EQ(tropa->DarIconos()->DarNumeroGrupo(), -1);
    // Counting, rather than just finding, shows that the troop returns to the list of troops
    // without a group exactly once, neither lost nor entered twice.
    EXPECT_EQ(std::count(interfaz.DarRefsTropas().begin(), interfaz.DarRefsTropas().end(),
                         interfaz.BuscarRef(id, REF_TROPA)),
              1);
}

TEST_F(GruposSeleccionTest, WithShiftTheSelectionJoinsTheGroupAndForeignTroopsStayOut) {
    CTropa* a = Tropa(roma, "SOLDADO", 5.0f, 5.0f);
    CTropa* b = Tropa(roma, "SOLDADO", 9.0f, 5.0f);
    CTropa* ajena = Tropa(galia, "SOLDADO", 13.0f, 5.0f);
    roma->PonerLocal(true);
    Seleccionar({a});
    interfaz.AsignarGrupo(2, false, false);
    Seleccionar({b, ajena});
    // The second argument stands for Shift. With it, b is appended behind a and the Gaulish troop
    // is dropped, because roma is the local side. The next call repeats the same selection without
    // Shift, so the group is rewritten as b alone and a falls out.
    interfaz.AsignarGrupo(2, true, false);
    EXPECT_EQ(interfaz.DarGrupo(2), (std::vector<int32_t>{a->DarHandle(), b->DarHandle()}));
    interfaz.AsignarGrupo(2, false, false);
    EXPECT_EQ(interfaz.DarGrupo(2), std::vector<int32_t>{b->DarHandle()});
}

TEST_F(GruposSeleccionTest, AssigningFiresWatch23AndRecallingFires22Then20) {
    CTropa* a = Tropa(roma, "SOLDADO", 5.0f, 5.0f);
    CTropa* b = Tropa(roma, "ARQUERO", 9.0f, 5.0f);
    roma->PonerLocal(true);
    Seleccionar({a, b});
    // The mark is taken after selecting, so codes fired by the selection itself do not count. For
    // the same reason, the deselections below come before their marks.
    size_t marca = interfaz.DarOrdenesVigiladas().size();
    interfaz.AsignarGrupo(4, false, false);
    EXPECT_EQ(Vigilancias(marca), std::vector<int32_t>{23});

    interfaz.DeseleccionarTipo(-1);
    marca = interfaz.DarOrdenesVigiladas().size();
    interfaz.SeleccionarGrupo(4, false);
    EXPECT_EQ(Vigilancias(marca), (std::vector<int32_t>{22, 20}));
    EXPECT_TRUE(a->EstaSeleccionada());
    EXPECT_TRUE(b->EstaSeleccionada());

    interfaz.DeseleccionarTipo(-1);
    marca = interfaz.DarOrdenesVigiladas().size();
    // Nothing is selected, so group 6 stays empty. Neither the assignment nor the recall may fire
    // a code, although both calls are made.
    interfaz.AsignarGrupo(6, false, false);
    interfaz.SeleccionarGrupo(6, false);
    EXPECT_TRUE(Vigilancias(marca).empty()) << "an empty group tells nobody";
}

TEST_F(GruposSeleccionTest, ARecallReplacesOrAddsAndWithShiftOverAnAllSelectedGroupTakesItOut) {
    CTropa* a = Tropa(roma, "SOLDADO", 5.0f, 5.0f);
    CTropa* b = Tropa(roma, "SOLDADO", 9.0f, 5.0f);
    CTropa* otra = Tropa(roma, "ARQUERO", 13.0f, 5.0f);
    Seleccionar({a, b});
    interfaz.AsignarGrupo(1, false, false);
    // PonerGrupo writes the member list directly, which lets the test plant an id that belongs to
    // no registered troop beside the two real ones.
    interfaz.PonerGrupo(1, {a->DarHandle(), b->DarHandle(), b->DarHandle() + 0x10000});
    Seleccionar({otra});

    interfaz.SeleccionarGrupo(1, true);
    EXPECT_TRUE(a->EstaSeleccionada() && b->EstaSeleccionada() && otra->EstaSeleccionada())
        << "added to the selection, the stale id skipped";
    // The same call now does the opposite, because a and b are both selected already. The stale id
    // must not count as an unselected member, or the group would never be seen as fully selected
    // and could not be taken out.
    interfaz.SeleccionarGrupo(1, true);
    EXPECT_FALSE(a->EstaSeleccionada());
    EXPECT_FALSE(b->EstaSeleccionada());
    EXPECT_TRUE(otra->EstaSeleccionada());
    interfaz.SeleccionarGrupo(1, false);
    EXPECT_TRUE(a->EstaSeleccionada() && b->EstaSeleccionada());
    EXPECT_FALSE(otra->EstaSeleccionada()) << "without Shift the group replaces the selection";
    // The recall just before replaced a selection that held only otra, so restoring the previous
    // selection must bring otra back.
    interfaz.RecuperarSeleccionAnterior();
    EXPECT_TRUE(otra->EstaSeleccionada()) << "the recall kept the previous selection";
}

TEST_F(GruposSeleccionTest, ALoneTroopSeatedInATowerRecallsTheTowerAndInAGroupIsLeftOut) {
    Definicion("TORRE", 100);
    CEstructura* torre = Crear("TORRE", 20.0f, 20.0f);
    interfaz.RegistrarEnte(torre->DarHandle(), TIPO_EA, 1);
    CTropa* sentada = Tropa(roma, "ARQUERO", 20.0f, 20.0f);
    CTropa* libre = Tropa(roma, "SOLDADO", 5.0f, 5.0f);
    // Only the structure's handle is set on the troop, with no boarding involved. That is enough
    // for a recall to treat the troop as seated.
    sentada->AsignarEstructura(torre->DarHandle());
    // Group 7 holds the seated troop alone, so its recall selects the tower in its place. Group 8
    // adds a free troop, and then neither the seated troop nor its tower is selected: the
    // selection has size 1.
    interfaz.PonerGrupo(7, {sentada->DarHandle()});
    interfaz.PonerGrupo(8, {sentada->DarHandle(), libre->DarHandle()});

    interfaz.SeleccionarGrupo(7, false);
    EXPECT_EQ(interfaz.DarEstructuraUnica(), torre);
    EXPECT_FALSE(sentada->EstaSeleccionada());
    interfaz.SeleccionarGrupo(8, false);
    EXPECT_TRUE(libre->EstaSeleccionada());
    EXPECT_FALSE(sentada->EstaSeleccionada());
    EXPECT_EQ(interfaz.DarSeleccion().size(), 1u);
}

TEST_F(GruposSeleccionTest, ASingleStructureGivesItsNumberToTheInfoZoneNotToAGroup) {
    Definicion("CASA", 100);
    CEstructura* casa = Crear("CASA", 20.0f, 20.0f);
    interfaz.RegistrarEnte(casa->DarHandle(), TIPO_EA, 1);
    Seleccionar({casa});
    EXPECT_TRUE(interfaz.PuedeAsignarGrupoIcono());
    // The third argument decides for a structure: with false the group stays empty, with true the
    // structure's handle is stored in it. The selection is the same in both calls.
    interfaz.AsignarGrupo(5, false, false);
    EXPECT_TRUE(interfaz.DarGrupo(5).empty());
    interfaz.AsignarGrupo(5, false, true);
    EXPECT_EQ(interfaz.DarGrupo(5), std::vector<int32_t>{casa->DarHandle()});
}

// --- hero groups ---

TEST_F(GruposSeleccionTest, HeroGroupsFollowTheShownCivilization) {
    CTropa* primero = Heroe(5.0f, 5.0f);
    CTropa* segundo = Heroe(9.0f, 5.0f);
    interfaz.PonerCivilizacion(galia);
    // Each hero slot has two controls, a button and its background, and both must be hidden
    // together or an empty frame would stay on the bar.
    for (int32_t k = 0; k < CInterfazJuego::kNumGruposHeroe; k++) {
        const std::string n = std::to_string(k);
        EXPECT_TRUE(Oculto(("GrupoHeroe" + n).c_str())) << "no heroes, no hero button " << k;
        EXPECT_TRUE(Oculto(("FondoGHeroe" + n).c_str()));
    }
    EXPECT_EQ(interfaz.DarNumRanurasGrupo(), CInterfazJuego::kNumGrupos);

    interfaz.PonerCivilizacion(roma);
    // Hero groups come behind the numbered ones, one for each hero in order of creation. Hero k is
    // in group 10 + k and uses the controls ending in k, so segundo is group 11 and GrupoHeroe1,
    // while GrupoHeroe2 has no hero and stays hidden.
    EXPECT_EQ(interfaz.DarNumRanurasGrupo(), CInterfazJuego::kNumGrupos + 2);
    EXPECT_EQ(interfaz.DarGrupo(10), std::vector<int32_t>{primero->DarHandle()});
    EXPECT_EQ(interfaz.DarGrupo(11), std::vector<int32_t>{segundo->DarHandle()});
    EXPECT_FALSE(Oculto("GrupoHeroe1"));
    EXPECT_FALSE(Oculto("FondoGHeroe1"));
    EXPECT_TRUE(Oculto("GrupoHeroe2"));
    EXPECT_TRUE(Oculto("FondoGHeroe2"));
    EXPECT_EQ(primero->DarIconos()->DarNumeroGrupo(), -1) << "a hero group shows no number";

    roma->PonerLocal(true);
    Seleccionar({primero});
    // A hero group is not one of the numbered groups a troop moves between: primero is now in 2
    // and still in 10. This is the exception to a troop leaving its old group when it is assigned.
    interfaz.AsignarGrupo(2, false, false);
    EXPECT_EQ(interfaz.DarGrupo(2), std::vector<int32_t>{primero->DarHandle()});
    EXPECT_EQ(interfaz.DarGrupo(10), std::vector<int32_t>{primero->DarHandle()})
        << "a hero keeps its own group";
    interfaz.DeseleccionarTipo(-1);
    interfaz.SeleccionarGrupo(11, false);
    EXPECT_TRUE(segundo->EstaSeleccionada());

    // Forgetting the troop empties its group and hides its button at once, without the
    // civilization having to be shown again.
    interfaz.OlvidarEnte(segundo->DarHandle(), nullptr);
    EXPECT_TRUE(interfaz.DarGrupo(11).empty());
    EXPECT_TRUE(Oculto("GrupoHeroe1")) << "a hero that goes takes its button along";

    interfaz.PonerCivilizacion(galia);
    EXPECT_EQ(interfaz.DarNumRanurasGrupo(), CInterfazJuego::kNumGrupos);
    EXPECT_TRUE(Oculto("GrupoHeroe0"));
}

// A civilization's heroes may come and go after their slots were made: only slots that exist go.
TEST_F(GruposSeleccionTest, RemovingHeroGroupsTakesOnlyTheSlotsThereAre) {
    Heroe(5.0f, 5.0f);
    interfaz.PonerCivilizacion(roma);
    ASSERT_EQ(interfaz.DarNumRanurasGrupo(), CInterfazJuego::kNumGrupos + 1);
    // These heroes arrive after the slots were made, so the civilization has three heroes and the
    // bar one hero slot. Removing one slot per hero would take away two numbered groups as well.
    // The update further down builds the slots anew from the present heroes and reaches three.
    Heroe(9.0f, 5.0f);
    Heroe(13.0f, 5.0f);
    interfaz.QuitarGruposHeroe();
    EXPECT_EQ(interfaz.DarNumRanurasGrupo(), CInterfazJuego::kNumGrupos);
    interfaz.ActualizarGruposHeroe(true, true);
    EXPECT_EQ(interfaz.DarNumRanurasGrupo(), CInterfazJuego::kNumGrupos + 3);
    interfaz.QuitarGruposHeroe();
    // The second removal finds no hero slots left and must leave the numbered ones alone.
    interfaz.QuitarGruposHeroe();
    EXPECT_EQ(interfaz.DarNumRanurasGrupo(), CInterfazJuego::kNumGrupos);
}

// --- camera jumps ---

TEST_F(GruposSeleccionTest, JumpsTakeTheSelectedInTurnAndAScoutHeroAlternatesWithItsFamiliar) {
    CTropa* tropa = Tropa(roma, "SOLDADO", 5.0f, 6.0f);
    CTropa* arminio = Heroe(20.0f, 21.0f);
    CTropa* familiar = Tropa(roma, "LOBO_SCOUT", 25.0f, 27.0f, 1);
    // The bond is stored on both sides, between soldiers and not troops: the hero's unit records
    // the familiar, and the familiar's unit records its master. The jumps start from the hero,
    // while handing the camera over starts from the familiar.
    ASSERT_TRUE(arminio->DarUnidad(0)->PonerRegistroFamiliar(familiar->DarUnidad(0)->DarHandle(),
                                                             FAMILIAR_LOBO));
    familiar->DarUnidad(0)->PonerIdAmo(arminio->DarUnidad(0)->DarHandle());
    const TVector2D puntoTropa = tropa->DarPosicion2D();
    const TVector2D puntoHeroe = arminio->DarPosicion2D();
    const TVector2D puntoFamiliar = familiar->DarUnidad(0)->DarPosicion2D();

    Seleccionar({tropa});
    // The camera is made to follow the troop first, so that the check for CAMARA_QUIETA proves the
    // jump ended the following and did not merely find the camera at rest.
    camara.EngancharATropa(1, tropa->DarHandle());
    interfaz.CentrarEnSeleccion();
    EXPECT_NEAR(Mira().x, puntoTropa.x, 1e-4f);
    EXPECT_NEAR(Mira().z, puntoTropa.z, 1e-4f);
    EXPECT_EQ(camara.movimiento, CAMARA_QUIETA) << "a jump stops the following";

    Seleccionar({arminio});
    // The selection does not change between the four calls, so the turn must be remembered from
    // one jump to the next. It begins with the hero and wraps round after the familiar.
    for (const TVector2D& esperado : {puntoHeroe, puntoFamiliar, puntoHeroe, puntoFamiliar}) {
        interfaz.CentrarEnSeleccion();
        EXPECT_NEAR(Mira().x, esperado.x, 1e-4f);
        EXPECT_NEAR(Mira().z, esperado.z, 1e-4f);
    }
    for (const CTropa* seguida : {arminio, familiar, arminio}) {
        interfaz.SeguirReferencia(false);
        EXPECT_EQ(camara.DarEnteSeguido(), seguida->DarHandle());
    }

    // The familiar called home hands the camera to its master's troop.
    camara.EngancharATropa(1, familiar->DarHandle());
    interfaz.CederCamaraAlAmo(familiar, true);
    EXPECT_EQ(camara.DarEnteSeguido(), arminio->DarHandle());
    // The camera follows arminio by now, and tropa is neither followed nor a familiar, so this
    // call must leave the camera where it is.
    interfaz.CederCamaraAlAmo(tropa, true);
    EXPECT_EQ(camara.DarEnteSeguido(), arminio->DarHandle()) << "only the followed familiar";
}

TEST_F(GruposSeleccionTest, TheCameraStaysAwayFromGroundTheLocalPlayerHasNotSeen) {
    CTropa* tropa = Tropa(galia, "SOLDADO", 20.0f, 21.0f);
    roma->PonerLocal(true);
    // A known starting point: if the jump is refused the view still reads x = 4, far from the
    // troop near x = 20.
    camara.MirarPunto(TVector2D{4.0f, 4.0f}, false, false);
    Seleccionar({tropa});
    interfaz.CentrarEnSeleccion();
    EXPECT_NEAR(Mira().x, 4.0f, 1e-4f);
    modo.depuracion = DEPURACION_ACTIVA | DEPURACION_VER_TODO;
    interfaz.CentrarEnSeleccion();
    EXPECT_NEAR(Mira().x, tropa->DarPosicion2D().x, 1e-4f);
    // Debugging is switched off and the camera put back, so the call to Ver is all that separates
    // this jump from the refused one.
    modo.depuracion = 0;
    camara.MirarPunto(TVector2D{4.0f, 4.0f}, false, false);
    Ver(0, 20, 20, true);
    interfaz.CentrarEnSeleccion();
    EXPECT_NEAR(Mira().x, tropa->DarPosicion2D().x, 1e-4f);
}

// The ageing of notices can leave the cursor at -1; any cursor at or below 0 goes to the last.
TEST_F(GruposSeleccionTest, TheNoticeBeforeTheCurrentOneIsLookedAtRoundFromTheFirst) {
    interfaz.PonerCamara(nullptr);
    for (int32_t i = 0; i < 3; i++) {
        auto aviso = std::make_unique<TAviso>();
        aviso->tipo = AVISO_ENTRENAMIENTO;
        aviso->vida = 1000;
        // The points lie 10 apart, at x = 4, 14 and 24, so the view alone tells which notice was
        // chosen.
        aviso->punto = TVector2D{4.0f + 10.0f * float(i), 6.0f};
        interfaz.AnyadirAviso(std::move(aviso));
    }
    ASSERT_EQ(interfaz.DarAvisos().size(), 3u);
    interfaz.PonerCamara(&camara);
    struct TCaso {
        int32_t actual;
        int32_t esperado;
    };
    // A cursor inside the list steps back by one: 2 gives 1. From 0 or -1 it wraps to the last,
    // index 2. A cursor past the end must not index outside the list: 9 also lands on 2, where the
    // view reads 4 + 10 * 2 = 24.
    for (const TCaso caso : {TCaso{-1, 2}, TCaso{0, 2}, TCaso{1, 0}, TCaso{2, 1}, TCaso{3, 2},
                             TCaso{9, 2}}) {
        interfaz.PonerAvisoActual(caso.actual);
        interfaz.CentrarEnAvisoAnterior();
        EXPECT_EQ(interfaz.DarAvisoActual(), caso.esperado) << caso.actual;
        EXPECT_NEAR(Mira().x, 4.0f + 10.0f * float(caso.esperado), 1e-4f) << caso.actual;
    }
}

TEST_F(GruposSeleccionTest, TheExplorersComeInTurnEachSelectedAloneAndFollowed) {
    CTropa* primero = Heroe(5.0f, 5.0f);
    CTropa* segundo = Heroe(9.0f, 5.0f);
    // An ordinary soldier of the same civilization, which the cycle must pass over because its
    // definition lacks the scout flag.
    Tropa(roma, "SOLDADO", 13.0f, 5.0f);
    interfaz.PonerCivilizacion(roma);
    for (const CTropa* esperado : {primero, segundo}) {
        const size_t marca = interfaz.DarOrdenesVigiladas().size();
        interfaz.SeleccionarSiguienteCiclo1();
        EXPECT_EQ(interfaz.DarTropaUnica(), esperado);
        EXPECT_EQ(interfaz.DarSeleccion().size(), 1u);
        EXPECT_EQ(camara.DarEnteSeguido(), esperado->DarHandle());
        // Only code 20 is heard. The 22 that a group recall fires before it does not belong to
        // this call.
        EXPECT_EQ(Vigilancias(marca), std::vector<int32_t>{20});
    }
}

// --- whole-army selections ---

TEST_F(GruposSeleccionTest, SameTypesTakeEveryLocalTroopOfTheSelectedTypes) {
    CTropa* a = Tropa(roma, "SOLDADO", 5.0f, 5.0f);
    CTropa* b = Tropa(roma, "SOLDADO", 9.0f, 5.0f);
    CTropa* arquero = Tropa(roma, "ARQUERO", 13.0f, 5.0f);
    CTropa* ajena = Tropa(galia, "SOLDADO", 17.0f, 5.0f);
    Seleccionar({a});
    // Called before any civilization is local, to show that it then returns without touching the
    // selection, even though another troop of the same type exists.
    interfaz.SeleccionarMismosTipos();
    EXPECT_TRUE(a->EstaSeleccionada()) << "without a local civilization nothing changes";
    EXPECT_FALSE(b->EstaSeleccionada());

    roma->PonerLocal(true);
    interfaz.SeleccionarMismosTipos();
    EXPECT_TRUE(a->EstaSeleccionada() && b->EstaSeleccionada());
    EXPECT_FALSE(arquero->EstaSeleccionada());
    EXPECT_FALSE(ajena->EstaSeleccionada());

    Seleccionar({arquero});
    interfaz.SeleccionarMismosTipos();
    EXPECT_FALSE(a->EstaSeleccionada()) << "without Shift the selection is replaced";
    // The call takes no Shift argument and reads the key from the event manager, so the test
    // presses it there and releases it at the end. Seleccionar clears b beforehand, so b can only
    // be selected by the call itself.
    eventos.PonerTecla(plat::VK_SHIFT, true);
    Seleccionar({a});
    interfaz.SeleccionarMismosTipos();
    EXPECT_TRUE(b->EstaSeleccionada());
    eventos.PonerTecla(plat::VK_SHIFT, false);
}

TEST_F(GruposSeleccionTest, AllOwnTakesTheShownCivilizationsFreeTroops) {
    Definicion("TORRE", 100);
    CEstructura* torre = Crear("TORRE", 20.0f, 20.0f);
    CTropa* a = Tropa(roma, "SOLDADO", 5.0f, 5.0f);
    CTropa* ocupada = Tropa(roma, "ARQUERO", 20.0f, 20.0f);
    CTropa* ajena = Tropa(galia, "SOLDADO", 17.0f, 5.0f);
    ocupada->AsignarEstructura(torre->DarHandle());
    interfaz.SeleccionarTodasPropias();
    EXPECT_TRUE(interfaz.DarSeleccion().empty()) << "no shown civilization";
    // No civilization is made local in this test: the troops taken are those of the civilization
    // shown in the interface. The foreign troop is selected first to prove that the old selection
    // is replaced and not extended.
    interfaz.PonerCivilizacion(roma);
    Seleccionar({ajena});
    interfaz.SeleccionarTodasPropias();
    EXPECT_TRUE(a->EstaSeleccionada());
    EXPECT_FALSE(ocupada->EstaSeleccionada());
    EXPECT_FALSE(ajena->EstaSeleccionada());
}

// Selection is the local player's view: it marks the soldiers' bodies and leaves the soldiers'
// own flags, which the simulation reads on every peer, as they were.
TEST_F(GruposSeleccionTest, SelectingATroopLeavesItsSoldiersFlagsAsTheyWere) {
    CTropa* tropa = Tropa(roma, "SOLDADO", 5.0f, 5.0f);
    ASSERT_NE(tropa, nullptr);
    std::vector<uint32_t> antes;
    // The flags are kept in list order and compared by position further down, which works because
    // selecting neither adds nor reorders soldiers.
    for (auto* n = tropa->DarUnidades().DarCabeza(); n; n = n->siguiente) {
        antes.push_back(n->elemento->DarFlags());
    }
    ASSERT_FALSE(antes.empty());
    // Both directions are compared with the same snapshot, so a flag set on selecting and left
    // behind on deselecting would show too.
    for (const bool seleccionada : {true, false}) {
        if (seleccionada) {
            Seleccionar({tropa});
        } else {
            interfaz.DeseleccionarTipo(-1);
        }
        EXPECT_EQ(tropa->EstaSeleccionada(), seleccionada);
        size_t i = 0;
        for (auto* n = tropa->DarUnidades().DarCabeza(); n; n = n->siguiente, i++) {
            EXPECT_EQ(n->elemento->DarFlags(), antes[i]) << "soldier " << i;
        }
    }
}

}  // namespace

// --- what the camera looks at ---

TEST_F(GruposSeleccionTest, AFlashingTroopNoticeStopsOnceTheCameraLooksAtItsTroop) {
    // Far enough apart not to merge, and both far from where the camera looks first.
    CTropa* mirada = Tropa(roma, "SOLDADO", 28.0f, 28.0f);
    CTropa* otra = Tropa(roma, "SOLDADO", 2.0f, 2.0f);
    // The view starts 24 from one troop and about 26 from the other, so neither notice counts as
    // looked at during the first round.
    camara.MirarPunto(TVector2D{4.0f, 28.0f}, false, false);
    for (CTropa* tropa : {mirada, otra}) {
        TAvisoJuego aviso;
        aviso.tipo = AVISO_TROPA_ATACADA;
        aviso.vida = 225;
        aviso.destello = 50;
        aviso.idEnte = tropa->DarHandle();
        aviso.valor = 1;
        aviso.punto = tropa->DarPosicion2D();
        interfaz.AnyadirAviso(aviso);
    }
    ASSERT_EQ(interfaz.DarAvisos().size(), 2u);
    // Sixteen ticks always contain one check, whatever the counter's phase. The three rounds make
    // 48 ticks, fewer than the flash of 50, so even a loss of one per tick could not bring it to 0
    // unaided.
    for (int i = 0; i < 16; i++) interfaz.Tick();
    EXPECT_GT(interfaz.DarAvisos()[0]->destello, 0) << "nobody looked at it yet";

    // Within the square root of 30 of the troop, checked every 16 ticks.
    camara.MirarPunto(TVector2D{28.0f, 23.0f}, false, false);
    for (int i = 0; i < 16; i++) interfaz.Tick();
    // The view is 5 from this troop, and 5 * 5 = 25 is below 30. The notices keep the order in
    // which they were added, so index 0 is the troop named mirada.
    EXPECT_EQ(interfaz.DarAvisos()[0]->destello, 0);
    EXPECT_GT(interfaz.DarAvisos()[1]->destello, 0) << "the other troop is far away";
    camara.MirarPunto(TVector2D{2.0f, 8.0f}, false, false);
    for (int i = 0; i < 16; i++) interfaz.Tick();
    EXPECT_GT(interfaz.DarAvisos()[1]->destello, 0) << "6 is beyond the square root of 30";
}

TEST_F(GruposSeleccionTest, TheFollowingCameraMovesToTheIdThatReplacesTheFollowedOne) {
    CTropa* vieja = Tropa(roma, "SOLDADO", 5.0f, 5.0f);
    CTropa* nueva = Tropa(roma, "SOLDADO", 9.0f, 5.0f);
    CTropa* ajena = Tropa(roma, "SOLDADO", 13.0f, 5.0f);
    camara.EngancharATropa(1, vieja->DarHandle());
    // The replaced id is one the camera does not follow, so nothing may change although the new id
    // is valid.
    interfaz.SeguirCambioDeId(ajena->DarHandle(), nueva->DarHandle());
    EXPECT_EQ(camara.DarEnteSeguido(), vieja->DarHandle()) << "only the followed id";
    // The world reaches the interface through the mode, so both links are needed before the change
    // is announced. The first half of the test called the interface directly and did without them.
    modo.interfaz = &interfaz;
    mundo.PonerModoJuego(&modo);
    const int32_t ids[] = {nueva->DarHandle()};
    mundo.AvisarCambioTropa(vieja->DarHandle(), ids);
    EXPECT_EQ(camara.DarEnteSeguido(), nueva->DarHandle()) << "the world tells the interface";
    // The mode is a member of this fixture and is destroyed before the base's world, which must
    // not keep a pointer to it.
    mundo.PonerModoJuego(nullptr);
}

TEST_F(GruposSeleccionTest, ViewQueriesProjectIntoTheViewAndReadTheSampleUnderAPoint) {
    interfaz.PonerRectVista(0, 0, 800, 600);
    camara.MirarPunto(TVector2D{16.0f, 16.0f}, false, false);
    camara.Actualizar(1.0f);
    EXPECT_TRUE(interfaz.EnRectVista(CrearVector3(16.0f, 0.0f, 16.0f)));
    EXPECT_FALSE(interfaz.EnRectVista(CrearVector3(16.0f, 0.0f, 400.0f)));

    mundo.DarAlturasTerreno().PonerAlturaCasilla(3, 4, 2.0f);
    // There are two height samples per unit of ground: 3.6 * 2 = 7.2 gives 7 and 4.7 * 2 = 9.4
    // gives 9, so the point queried below falls on sample (7, 9), inside the raised cell (3, 4).
    const float muestra = mundo.DarAlturasTerreno().DarAlturaMuestra(7, 9);
    EXPECT_GT(muestra, 0.0f);
    EXPECT_EQ(interfaz.DarAlturaTerrenoCelda(CrearVector3(3.6f, 0.0f, 4.7f)), muestra);
    // A negative coordinate has to be refused before it is cut to an integer, since -0.1 would
    // otherwise become index 0 and count as ground.
    EXPECT_EQ(interfaz.DarAlturaTerrenoCelda(CrearVector3(-0.1f, 0.0f, 4.7f)), 0.0f);
    EXPECT_EQ(interfaz.DarAlturaTerrenoCelda(CrearVector3(3.6f, 0.0f, 40.0f)), 0.0f);

    struct TCaso {
        float a[2];
        float b[2];
        bool solapan;
    };
    // Each pair is a start and a length, not two ends. {0, 2} and {1, 2} cover 0 to 2 and 1 to 3
    // and overlap, while {0, 2} and {2, 2} merely touch at 2, which does not count. The last case
    // has one interval wholly inside the other.
    for (const TCaso& caso : {TCaso{{0, 2}, {1, 2}, true}, TCaso{{0, 2}, {2, 2}, false},
                              TCaso{{3, 1}, {0, 3}, false}, TCaso{{1, 1}, {0, 5}, true}}) {
        EXPECT_EQ(CInterfazJuego::IntervalosSolapan(caso.a, caso.b), caso.solapan)
            << caso.a[0] << " " << caso.b[0];
    }
}
