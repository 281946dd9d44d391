// The interface over structures, seen through a recording display looking straight down on a
// small map. Picking: a structure the local player knows is hit, one never seen is passed over to
// the ground behind, a wall is hit unless its cell lets rays through (flag 0x100), and behind it
// lies the ground or a meadow. Selection: a structure is selected alone and marked in the world,
// its marker is its outline (found under the pointer, never by a box), the villages come in turn,
// a drag faces the troops once it is far enough from the press, and the move preview plans a
// place for each troop of a right-button drag with nothing to draw into.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "ai/strategies/EstrategiaDefensiva.h"
#include "interface/GestorEventos.h"
#include "interface/InterfazJuego.h"
#include "map/CaraMuralla.h"
#include "map/Fortaleza.h"
#include "tests/gui/GUIPrueba.h"
#include "tests/interface/ModoJuegoInterfazPrueba.h"
#include "tests/interface/VistaDesdeArriba.h"
#include "tests/render/draw/PantallaPrueba.h"
#include "tests/structures/EstructurasPrueba.h"
#include "tests/world/DefinicionesTropaPrueba.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"

namespace {

// The middle of cell 10, and also of the 21-unit square that the fortress and its face cover.
constexpr float kCentro = 10.5f;
constexpr uint32_t kCeldaSinParedes = 0x100;

class InterfazEstructurasTest : public prueba::EstructurasPrueba {
protected:
    void SetUp() override {
        // The base goes first because everything below works on the world it prepares.
        prueba::EstructurasPrueba::SetUp();
        // Tropa() creates its troops by these names, so the unit type and its formation must be
        // defined before a test calls it.
        CDefinicionesTropaPrueba::Unidad("SOLDADO", "INFANTERIA_LIGERA", -1, "CUADRO");
        CDefinicionesTropaPrueba::Raza("Romanos", nullptr);
        // Tropa() gives its troops to this same civilization 0, so they belong to the local player
        // and can be selected as such.
        mundo.DarCivilizaciones()[0]->PonerLocal(true);
        mundo.PonerCargado(true);
        mundo.PonerEscenarioVisual(&escenario);
        // A fortress whose one face, no wall section standing under it, lies across the whole
        // view one unit above the ground.
        auto* fortaleza = new CFortaleza;
        fortaleza->Init(&mundo.DarMapa(), 0, TVector2D{0.0f, 0.0f}, TVector2D{21.0f, 21.0f});
        ASSERT_EQ(mundo.DarMapa().DarFortalezas().Insertar(fortaleza, -1), 0);
        pared = new TCaraMuralla;
        // The face starts out of view. A test that does not ask for the wall therefore finds the
        // ground at the centre and not the face one unit above it.
        PonerPared(false);
        ASSERT_EQ(fortaleza->AnyadirCara(pared), 0);
        // From here on the screen point (320, 240) looks down on the world point (10.5, 10.5),
        // which the tests rely on when they compare positions.
        ASSERT_EQ(prueba::GrabarDesdeArriba(pantalla, kCentro), 0);
        // The mode must know its world and context before the interface is started with it, and
        // the event manager comes last because it is given the interface.
        modo.mundo = &mundo;
        modo.contexto = &pantalla.contexto;
        ASSERT_EQ(interfaz.Init(&modo, 0), 0);
        ASSERT_EQ(eventos.Init(&interfaz, &modo), 0);
    }
    void TearDown() override {
        // Taken down in the reverse order of SetUp: the event manager was started with the
        // interface, and the interface with the world.
        eventos.End();
        interfaz.Liberar();
        prueba::EstructurasPrueba::TearDown();
    }

    // The face across the view, or far off to the side where no ray of the view meets it.
    void PonerPared(bool enVista) {
        const float x = enVista ? 0.0f : 100.0f;
        const TVector3 esquinas[4] = {
            CrearVector3(x, 1.0f, 0.0f), CrearVector3(x + 21.0f, 1.0f, 0.0f),
            CrearVector3(x + 21.0f, 1.0f, 21.0f), CrearVector3(x, 1.0f, 21.0f)};
        pared->PonerEsquinas(esquinas);
    }
    TResultadoPicking Centro() {
        TResultadoPicking resultado;
        // The middle of the 640 x 480 view. A fresh result is passed each time, so nothing is left
        // over from an earlier pick.
        interfaz.DarElementoBajoPunto(320.0f, 240.0f, &resultado);
        return resultado;
    }
    void PonerPalabraCentro(uint32_t palabra) {
        // The conversion to int drops the half, so cell (10, 10) is written, the one under the
        // centre ray. Both of its words get the same value.
        mundo.DarMapa().PonerCasilla(int(kCentro), int(kCentro),
                                     TCasillaLogica{{palabra, palabra}});
    }

    // The right button held over the centre of the view, as the event manager hears it.
    void ArrastrarDerecho(bool abajo) {
        shell.ratonX = 320;
        shell.ratonY = 240;
        // The position travels in one number, x in the low 16 bits and y in the high ones: (320,
        // 240) is 0x00F00140. The shell's pointer is set to the same place so the two agree.
        const uint32_t posicion = 320u | (240u << 16);
        if (abajo) {
            eventos.BotonDerPulsado(2, posicion);
        } else {
            eventos.BotonDerSoltado(0, posicion);
        }
    }
    // A registered structure of a new 2 x 2 definition at (x, z), known to the local player.
    CEstructura* Estructura(float x, float z) {
        // Static, so the number keeps rising across tests and each structure has a definition of
        // its own: CASA1, CASA2 and so on. A test may change one definition without touching
        // another structure.
        static int numero = 0;
        const std::string nombre = "CASA" + std::to_string(++numero);
        Definicion(nombre.c_str(), 100);
        CEstructura* estructura = Crear(nombre.c_str(), x, z);
        // Without this the structure would count as never seen, and a pick would pass over it to
        // the ground.
        estructura->PonerVista(0, kEstructuraVista, 100);
        // Selection and markers work on what has been registered. Picking does not depend on it:
        // the picking test below creates its structure without this call.
        interfaz.RegistrarEnte(estructura->DarHandle(), TIPO_EA, 1);
        return estructura;
    }
    CTropa* Tropa(float x, float z) {
        CTropa* tropa = mundo.CrearTropa(mundo.DarCivilizaciones()[0], 0.0f,
                                         CrearVector3(x, 0.0f, z), 2, "SOLDADO", "CUADRO", false);
        // EXPECT and not ASSERT, because an ASSERT can only stand in a function that returns
        // nothing. The null is handed on, and the callers check it themselves.
        EXPECT_NE(tropa, nullptr);
        if (tropa != nullptr) interfaz.RegistrarEnte(tropa->DarHandle(), TIPO_TROPA, 1);
        return tropa;
    }

    CGestorEventos eventos;
    CDefinicionesTropaPrueba definicionesTropa;
    CServiciosShellPrueba shell;
    CRaizDatosJuego raiz;
    CEscenarioVisualPrueba escenario;
    TCaraMuralla* pared = nullptr;  // owned by its fortress
    prueba::CPantallaPrueba pantalla;
    CModoJuegoInterfazPrueba modo;
    CInterfazJuego interfaz;
};

TEST_F(InterfazEstructurasTest, AWallIsHitUnlessItsCellLetsRaysThroughToTheGroundOrMeadowBehind) {
    constexpr uint32_t kPradera = (PRADERA << kBitTerreno) | FLAG_PLANO;
    struct TCaso {
        bool pared;
        uint32_t palabra;
        int32_t tipo;
        float altura;
    };
    // The second and third rows differ only in the cell's flag: with the same face at height 1,
    // the ray stops at the wall in one and reaches the ground at height 0 in the other.
    const TCaso casos[] = {
        {false, prueba::kPalabraSuelo, PICKING_SUELO, 0.0f},
        {true, prueba::kPalabraSuelo, PICKING_PARED, 1.0f},
        {true, prueba::kPalabraSuelo | kCeldaSinParedes, PICKING_SUELO, 0.0f},
        {true, kPradera | kCeldaSinParedes, PICKING_PRADERA, 0.0f},
        {false, kPradera, PICKING_PRADERA, 0.0f},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(testing::Message() << "pared " << caso.pared << " palabra " << caso.palabra);
        // The face and the cell are both set again in each round, since they keep what the round
        // before left in them.
        PonerPared(caso.pared);
        PonerPalabraCentro(caso.palabra);
        const TResultadoPicking resultado = Centro();
        EXPECT_TRUE(resultado.valido);
        EXPECT_EQ(resultado.tipo, caso.tipo);
        // A wall the ray went through must not be reported, unlike a structure passed over, which
        // stays in the result.
        EXPECT_EQ(resultado.pared, caso.tipo == PICKING_PARED ? pared : nullptr);
        // The point is stored as x, z and then height, so the third value is the one that tells
        // the wall from the ground.
        EXPECT_NEAR(resultado.punto[0], kCentro, 0.01f);
        EXPECT_NEAR(resultado.punto[1], kCentro, 0.01f);
        EXPECT_NEAR(resultado.punto[2], caso.altura, 0.01f);
    }
}

TEST_F(InterfazEstructurasTest, AStructureIsHitOnceTheLocalPlayerHasSeenItAndPassedOverBefore) {
    // Built by hand and not with Estructura(), which would already mark it as seen.
    Definicion("CASA", 100);
    CEstructura* casa = Crear("CASA", kCentro, kCentro);
    ASSERT_NE(casa, nullptr);
    casa->PonerVista(0, 0, 0);
    TResultadoPicking resultado = Centro();
    EXPECT_EQ(resultado.tipo, PICKING_SUELO);
    EXPECT_TRUE(resultado.valido);
    EXPECT_EQ(resultado.estructura, casa) << "the structure passed over stays in the result";

    // Only the player's knowledge changes; the structure and the ray are the same, so the
    // different hit can come from nothing else.
    casa->PonerVista(0, kEstructuraVista, 100);
    resultado = Centro();
    EXPECT_EQ(resultado.tipo, PICKING_ESTRUCTURA);
    EXPECT_EQ(resultado.estructura, casa);
    // The height is not compared. The view looks straight down, so x and z are the centre's at
    // whatever height the ray meets the structure.
    EXPECT_NEAR(resultado.punto[0], kCentro, 0.01f);
    EXPECT_NEAR(resultado.punto[1], kCentro, 0.01f);
}

TEST_F(InterfazEstructurasTest, SelectingAStructureLeavesItAloneInTheSelection) {
    CTropa* a = Tropa(3.0f, 3.0f);
    CTropa* b = Tropa(5.0f, 3.0f);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    CEstructura* casa = Estructura(kCentro, kCentro);
    interfaz.SeleccionarEnte(a, true);
    interfaz.SeleccionarEnte(b, true);
    EXPECT_FALSE(interfaz.EsPuebloUnico());

    const auto resaltada = [&] { return (casa->DarPresentacion() & kPresentacionResaltada) != 0; };
    EXPECT_FALSE(resaltada());
    // Passing true adds troops to one another, as the two above, but a structure takes the place
    // of the whole selection. The troops must also lose their own selected mark, not just their
    // place in the list.
    interfaz.SeleccionarEnte(casa, true);
    EXPECT_TRUE(resaltada()) << "the world marks the structure selected";
    ASSERT_EQ(interfaz.DarSeleccion().size(), 1u);
    EXPECT_EQ(interfaz.DarSeleccion().front()->id, casa->DarHandle());
    EXPECT_FALSE(a->EstaSeleccionada());
    EXPECT_FALSE(b->EstaSeleccionada());
    EXPECT_TRUE(interfaz.EsPuebloUnico());
    EXPECT_EQ(interfaz.DarEstructuraUnica(), casa);
    EXPECT_EQ(interfaz.DarTropaUnica(), nullptr);
    // With no troops selected the answer is no, rather than a yes for want of a troop that lacks
    // one.
    EXPECT_FALSE(interfaz.TodasConCenturion());

    interfaz.QuitarEstructuras();
    EXPECT_TRUE(interfaz.DarSeleccion().empty());
    EXPECT_FALSE(resaltada());

    // The second way out of the selection: taking off the single structure must clear its mark in
    // the world just as QuitarEstructuras does.
    interfaz.SeleccionarEnte(casa, true);
    interfaz.SeleccionarEnte(casa, false);
    EXPECT_TRUE(interfaz.DarSeleccion().empty());
    EXPECT_FALSE(resaltada());
}

TEST_F(InterfazEstructurasTest, AStructureMarkerIsItsOutlineUnderThePointerButNeverInABox) {
    CEstructura* casa = Estructura(kCentro, kCentro);
    interfaz.PonerRectanguloVista(TRectViewport{0, 0, 640, 480});
    interfaz.ActualizarMarcadores(&pantalla.contexto);
    const TMarcadorEnte* marcador =
        interfaz.DarMarcadores().BuscarNodo(casa->DarHandle(), REF_ESTRUCTURA);
    ASSERT_NE(marcador, nullptr);
    // Three points are the fewest that enclose an area in which the pointer can be found.
    EXPECT_GE(marcador->numPuntos, 3);
    EXPECT_TRUE(marcador->visible);
    EXPECT_EQ(interfaz.DarMarcadores().BuscarEnPunto(320.0f, 240.0f),
              (TRefEnte{casa->DarHandle(), REF_ESTRUCTURA}));
    // The box covers the whole view and the marker is visible, so the empty answer can only come
    // from structures being left out of box selection.
    EXPECT_TRUE(interfaz.DarMarcadores().BuscarEnRectangulo(0, 0, 640, 480).empty());

    casa->PonerEstado(casa->DarEstado() | kEstadoEstructuraRetirada);
    interfaz.OlvidarEnte(casa->DarHandle(), nullptr);
    EXPECT_EQ(interfaz.DarMarcadores().BuscarNodo(casa->DarHandle(), REF_ESTRUCTURA), nullptr);
}

TEST_F(InterfazEstructurasTest, AStructureUnderThePointerIsLabelledThereByItsName) {
    CServiciosGUIPrueba gui;
    CEstructura* casa = Estructura(kCentro, kCentro);
    // The structure gives its definition as const, so the cast is needed to write the name. The
    // definition belongs to this structure alone, and sizeof keeps the text within the array.
    std::snprintf(const_cast<TDefEstructura*>(casa->DarDefEstructura())->nombreTraducible,
                  sizeof casa->DarDefEstructura()->nombreTraducible, "Casa");
    interfaz.PonerRectanguloVista(TRectViewport{0, 0, 640, 480});
    shell.ratonX = 320;
    shell.ratonY = 240;
    // Nothing selected: the definition's name, then the name the mission gave it.
    for (const char16_t* nombre : {u"", u"Casa de Vercingetorix"}) {
        // An empty name falls back to the definition's, "Casa"; a name of its own takes precedence
        // over it.
        casa->PonerNombreLegible(nombre);
        interfaz.Actualizar(&pantalla.contexto, 0.0f);
        ASSERT_FALSE(gui.tooltips.empty());
        // The last tooltip is the one from the update just made; the list still holds those of
        // earlier rounds.
        const CServiciosGUIPrueba::TTooltip& rotulo = gui.tooltips.back();
        EXPECT_EQ(rotulo.texto, nombre[0] != u'\0' ? std::u16string(nombre) : u"Casa");
        // This test has no font, so the label measures nothing and stands at the pointer.
        EXPECT_EQ(rotulo.x, 320);
        EXPECT_EQ(rotulo.y, 240);
        EXPECT_EQ(rotulo.fondo, 0xB0000000u);
        EXPECT_EQ(rotulo.color, 0xFFF8CC4Bu);
        EXPECT_EQ(interfaz.DarRefRotuloTropa(), (TRefEnte{casa->DarHandle(), REF_ESTRUCTURA}));
    }
}

TEST_F(InterfazEstructurasTest, TheVillagesComeInTurnEachSelectedAlone) {
    CCivilizacion* local = mundo.DarCivilizacionLocal();
    interfaz.SeleccionarSiguientePueblo();
    EXPECT_TRUE(interfaz.DarSeleccion().empty()) << "no village, nothing happens";
    // Creating and registering a structure does not make it a village. Only AnyadirPueblo below
    // puts it in the turn, in the order of the calls.
    CEstructura* primero = Estructura(4.0f, 4.0f);
    CEstructura* segundo = Estructura(14.0f, 14.0f);
    ASSERT_TRUE(local->AnyadirPueblo(primero->DarHandle()));
    ASSERT_TRUE(local->AnyadirPueblo(segundo->DarHandle()));
    // The third step checks the way round: after the last of the two villages the first comes
    // again.
    for (CEstructura* esperado : {primero, segundo, primero}) {
        interfaz.SeleccionarSiguientePueblo();
        EXPECT_EQ(interfaz.DarEstructuraUnica(), esperado);
        EXPECT_EQ(interfaz.DarSeleccion().size(), 1u);
    }
}

TEST_F(InterfazEstructurasTest, ADragFacesTheTroopsOnceHalfAUnitSquaredFromThePress) {
    interfaz.EmpezarPulsacion(320.0f, 240.0f);
    float rumbo = 0.0f;
    const TVector2D lejos{kCentro, kCentro + 1.0f};
    // The point is far enough, yet the answer is no until the drag flag is set.
    EXPECT_FALSE(interfaz.ArrastreOrientacion(lejos, &rumbo)) << "no drag yet";
    interfaz.PonerFlagsInterfaz(interfaz.DarFlags() | IJ_ARRASTRE);
    // The limit is on the squared distance: 0.7 x 0.7 = 0.49 stays under 0.5, while the 1.0 of the
    // far point passes it.
    EXPECT_FALSE(interfaz.ArrastreOrientacion(TVector2D{kCentro, kCentro + 0.7f}, &rumbo));
    ASSERT_TRUE(interfaz.ArrastreOrientacion(lejos, &rumbo));
    // The heading is the angle from x towards z. The drag goes 0 in x and 1 in z, which gives a
    // quarter turn, about 1.571 radians.
    EXPECT_NEAR(rumbo, std::atan2(1.0f, 0.0f), 1e-3f);
}

TEST_F(InterfazEstructurasTest, TheMovePreviewPlansAPlaceForEachTroopOfARightButtonDrag) {
    // The planner is started only if the world has not done so already.
    if (!mundo.DarPlanificadorGrupos().EstaInicializado()) {
        ASSERT_EQ(mundo.DarPlanificadorGrupos().Init(&mundo.DarMapa(), &mundo), 0);
    }
    CTropa* a = Tropa(3.0f, 3.0f);
    CTropa* b = Tropa(5.0f, 3.0f);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    interfaz.SeleccionarEnte(a, true);
    interfaz.EmpezarPulsacion(320.0f, 240.0f);
    ArrastrarDerecho(true);
    // Drawing is what fills the planned places, so each change of selection or button is followed
    // by a new call before they are read.
    interfaz.Dibujar3D(&pantalla.contexto);
    EXPECT_TRUE(interfaz.DarPosicionesPrevias().empty())
        << "one troop pressed on the ground without a facing drag shows nothing";

    interfaz.SeleccionarEnte(b, true);
    interfaz.Dibujar3D(&pantalla.contexto);
    // Checked before the loop, which would pass without testing anything on an empty list.
    ASSERT_EQ(interfaz.DarPosicionesPrevias().size(), 2u);
    for (const TPuntoPrevio& puesto : interfaz.DarPosicionesPrevias()) {
        // The troops stand about 10.6 and 9.3 units from the centre, so a limit of 6 shows that
        // these are places at the pressed point and not where the troops are now.
        EXPECT_LT(std::hypot(puesto.x - kCentro, puesto.z - kCentro), 6.0f);
    }

    ArrastrarDerecho(false);
    interfaz.EmpezarPulsacion(100.0f, 100.0f);
    interfaz.Dibujar3D(&pantalla.contexto);
    // An empty list passes too, as do places kept from the first press; only a plan made around
    // the new press would fail.
    for (const TPuntoPrevio& puesto : interfaz.DarPosicionesPrevias()) {
        EXPECT_LT(std::hypot(puesto.x - kCentro, puesto.z - kCentro), 6.0f)
            << "released: nothing is planned for the new press";
    }
}

// A strategy that notes what its debug view reads through the context.
class CEstrategiaVistaPrueba : public CEstrategiaDefensiva {
public:
    void DibujarDebug(IRenderContext* contexto, const TVector2D*) override {
        ++vistas;
        // The test holds down A and never S, so the pair shows that single keys are told apart.
        teclaA = contexto->TeclaPulsada('A');
        teclaS = contexto->TeclaPulsada('S');
        conCursor = contexto->DarPuntoCursor(&cursor);
    }
    int vistas = 0;
    bool teclaA = false;
    bool teclaS = false;
    bool conCursor = false;
    TVector2D cursor{};
};

TEST_F(InterfazEstructurasTest, TheLocalStrategysDebugViewReadsTheKeysHeldAndTheGroundUnderThePointer) {
    CEstrategiaVistaPrueba estrategia;
    CCivilizacion* local = mundo.DarCivilizaciones()[0];
    // The world keeps a pointer to this local object, which is why the test ends by setting it
    // back to null, before the object goes out of scope and the world is torn down.
    local->PonerEstrategia(&estrategia);
    // The two inputs arrive by different ways: the key through the event manager, the pointer
    // through the shell.
    eventos.PonerTecla('A', true);
    shell.ratonX = 320;
    shell.ratonY = 240;
    interfaz.Dibujar3D(&pantalla.contexto);
    EXPECT_EQ(estrategia.vistas, 0) << "the AI's debug views are off";

    // The first drawing showed that nothing is called without these flags; with both set, one
    // drawing must call the view exactly once.
    modo.depuracion = DEPURACION_ACTIVA | DEPURACION_VISTAS_IA;
    interfaz.Dibujar3D(&pantalla.contexto);
    EXPECT_EQ(estrategia.vistas, 1);
    EXPECT_TRUE(estrategia.teclaA);
    EXPECT_FALSE(estrategia.teclaS);
    ASSERT_TRUE(estrategia.conCursor);
    EXPECT_NEAR(estrategia.cursor.x, kCentro, 0.5f);
    EXPECT_NEAR(estrategia.cursor.z, kCentro, 0.5f);
    // The frame's input is not kept for other drawings.
    EXPECT_FALSE(pantalla.contexto.TeclaPulsada('A'));
    TVector2D punto{};
    EXPECT_FALSE(pantalla.contexto.DarPuntoCursor(&punto));
    local->PonerEstrategia(nullptr);
}

}  // namespace
