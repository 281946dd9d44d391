// The minimap and its map panel in the interface over the small world of two civilizations, from
// a layout of their own: the turned diamond and its outline, clicks and drags passed up as
// events, the fog and troop layer read back from its texture, the refresh every fifth tick and
// the mapping from panel points back to the map.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/SistemaFicheros.h"
#include "base/ZipFixture.h"
#include "combat/ComportamientoTropa.h"
#include "frontend/Configuracion.h"
#include "frontend/ServiciosShell.h"
#include "gui/GestorPantallas.h"
#include "gui/ReceptorEventosGUI.h"
#include "interface/Aviso.h"
#include "interface/BotonMiniMapa.h"
#include "interface/MiniMapa.h"
#include "interface/PantallaMapa.h"
#include "render/device/GestorSuperficies.h"
#include "tests/interface/DisenyoMiniMapa.h"
#include "tests/interface/PartidaInterfazPrueba.h"
#include "world/MapaVisibilidad.h"

namespace {

using prueba::kAltoMiniMapa;
using prueba::kAnchoMiniMapa;
using prueba::kXMiniMapa;
using prueba::kYMiniMapa;
using prueba::kYPantallaInterfaz;

// The events the screens pass up.
class CReceptorAnotador : public CReceptorEventosGUI {
public:
    void NotificarEvento(const TEventoGUI& evento) override { eventos.push_back(evento); }
    std::vector<TEventoGUI> eventos;
};

// Builds the interface from a small layout written to a temporary folder and keeps the map panel
// and its minimap at hand. The tests drive them through the screen manager, the panel's ticks and
// whole frames, and look at the events, the layer's pixels or the recorded drawing.
class MiniMapaTest : public PartidaInterfazTest {
protected:
    void SetUp() override {
        PartidaInterfazTest::SetUp();
        ASSERT_EQ(superficies.Init(pantalla.DarRenderDevice(), pantalla.display.DarDirectDraw()),
                  0);
        // The minimap takes its layer's surface from this manager when it starts, and fails to
        // start without one, so the pointer has to be in place before the layout is loaded and the
        // interface started.
        modo.superficies = &superficies;
        prueba::EscribirDisenyoMiniMapa(carpeta.Ruta());
        PonerRaizDatos(carpeta.Ruta().c_str());
        ASSERT_EQ(interfaz.CargarDisenyo(prueba::kFicheroDisenyoMiniMapa), 0);
        interfaz.Iniciar();
        ASSERT_NE(interfaz.DarPantallaInterfaz(), nullptr);
        panel = dynamic_cast<CPantallaMapa*>(
            interfaz.DarPantallaInterfaz()->BuscarHijo(CPantallaMapa::kTipo));
        ASSERT_NE(panel, nullptr);
        mini = panel->DarMiniMapa();
        ASSERT_NE(mini, nullptr);
        interfaz.DarGestorPantallas()->PonerReceptor(&receptor);
    }
    // The base goes first so that whatever it releases can still reach the surface manager; the
    // manager is ended last, once the mode no longer points to it.
    void TearDown() override {
        PartidaInterfazTest::TearDown();
        modo.superficies = nullptr;
        superficies.End();
    }

    // Screen pixels of a map point on the minimap.
    TPuntoPantalla EnPantalla(float mx, float mz) const {
        // The widget's point is relative to the minimap. Across, only the minimap's offset is
        // added; down, the interface screen's own offset counts as well.
        const TPuntoPantalla punto = mini->MapaAWidget(mx, mz);
        return TPuntoPantalla{punto.x + kXMiniMapa, punto.y + kYPantallaInterfaz + kYMiniMapa};
    }
    // One frame of the interface: the minimap redraws its layer when asked.
    void Frame() { interfaz.Actualizar(&pantalla.contexto, 0.0f); }
    // The layer's pixels, row by row.
    std::vector<uint32_t> Capa() {
        std::vector<uint32_t> capa;
        CTextura* textura = mini->DarTexturaCapa();
        uint32_t* pixeles = nullptr;
        int32_t pitch = 0;
        int32_t bits = 0;
        EXPECT_EQ(textura->Bloquear(), 0);
        EXPECT_EQ(textura->DarPixels(&pixeles, &pitch, &bits, 0), 0);
        for (int32_t j = 0; j < mini->DarAltoCapa() && pixeles != nullptr; j++) {
            // The pitch is in bytes and may be larger than a row of pixels, so rows are stepped
            // over as bytes and only the visible width is copied. If no pixels were given the
            // result stays empty, which is why callers check the size before looping over it.
            const auto* fila = reinterpret_cast<const uint32_t*>(
                reinterpret_cast<const uint8_t*>(pixeles) + int64_t(j) * pitch);
            capa.insert(capa.end(), fila, fila + mini->DarAnchoCapa());
        }
        EXPECT_EQ(textura->Desbloquear(), 0);
        return capa;
    }
    // Pixels lie row by row from the top, and the top row is the map's highest z: (0, 0) here is
    // map cell (0, H - 1).
    uint32_t Pixel(const std::vector<uint32_t>& capa, int32_t i, int32_t j) const {
        return capa[size_t(j) * size_t(mini->DarAnchoCapa()) + size_t(i)];
    }
    // Handing over the events also empties the receiver, so each call returns only what came since
    // the one before.
    std::vector<TEventoGUI> Eventos() {
        std::vector<TEventoGUI> dados = receptor.eventos;
        receptor.eventos.clear();
        return dados;
    }

    CGestorSuperficies superficies;
    prueba::CarpetaTemporal carpeta;
    CReceptorAnotador receptor;
    // Both are borrowed from the interface, which owns the controls; they are valid from SetUp
    // until the interface is released.
    CPantallaMapa* panel = nullptr;
    CMiniMapa* mini = nullptr;
};

TEST_F(MiniMapaTest, ASquareMapIsADiamondWhoseTipsLieOnTheMiddlesOfTheWidgetsEdges) {
    struct TEsquina {
        float mx, mz, px, py;
    };
    const float w = float(kAnchoMiniMapa);
    const float h = float(kAltoMiniMapa);
    const float lado = float(kLado);
    // (0, H) at the top, (W, H) at the right, (W, 0) at the bottom, (0, 0) at the left.
    const TEsquina esquinas[] = {{0.0f, lado, w / 2, 0.0f},
                                 {lado, lado, w, h / 2},
                                 {lado, 0.0f, w / 2, h},
                                 {0.0f, 0.0f, 0.0f, h / 2}};
    for (const TEsquina& esquina : esquinas) {
        const TPuntoPantalla punto = mini->MapaAWidget(esquina.mx, esquina.mz);
        // The turned box's size is truncated to whole map units, so a tip may lie a pixel out.
        EXPECT_NEAR(punto.x, esquina.px, 1.0f) << esquina.mx << ", " << esquina.mz;
        EXPECT_NEAR(punto.y, esquina.py, 1.0f) << esquina.mx << ", " << esquina.mz;
    }
    // The drawn quad's corners (0, H), (W, H), (0, 0), (W, 0) each moved by their 2-pixel margin.
    const TVerticePantalla* quad = mini->DarVertices();
    const float margenes[4][2] = {{-2, -2}, {2, -2}, {-2, 2}, {2, 2}};
    // The corner table goes round the diamond while the quad's vertices go in rows, so the last
    // two are exchanged: vertex 2 is the corner (0, 0), entry 3 of the table, and vertex 3 is (W,
    // 0), entry 2.
    const int orden[4] = {0, 1, 3, 2};
    for (int i = 0; i < 4; i++) {
        const TPuntoPantalla punto = mini->MapaAWidget(esquinas[orden[i]].mx, esquinas[orden[i]].mz);
        EXPECT_FLOAT_EQ(quad[i].x, punto.x + margenes[i][0]) << i;
        EXPECT_FLOAT_EQ(quad[i].y, punto.y + margenes[i][1]) << i;
    }
}

TEST_F(MiniMapaTest, OnlyTheDiamondTakesClicks) {
    struct TCaso {
        const char* que;
        int32_t x, y;  // in the map panel
        bool dentro;
    };
    // The points near the widget's corners lie inside its rectangle but outside the diamond, so
    // they tell a test of the turned shape from a plain rectangle test. The one near the top tip
    // is only 3 pixels down, where the diamond is still narrow.
    const TCaso casos[] = {
        {"the centre", kXMiniMapa + kAnchoMiniMapa / 2, kYMiniMapa + kAltoMiniMapa / 2, true},
        {"near the top tip", kXMiniMapa + kAnchoMiniMapa / 2, kYMiniMapa + 3, true},
        {"the widget's top-left corner", kXMiniMapa + 2, kYMiniMapa + 2, false},
        {"the widget's bottom-right corner", kXMiniMapa + kAnchoMiniMapa - 2, kYMiniMapa + kAltoMiniMapa - 2,
         false},
        {"outside the widget", 2, 2, false},
    };
    for (const TCaso& caso : casos) {
        EXPECT_EQ(panel->MinimapaContienePunto(caso.x, caso.y), caso.dentro) << caso.que;
        receptor.eventos.clear();
        // Press and release are sent together so that no case leaves the mouse captured for the
        // next one.
        interfaz.DarGestorPantallas()->BotonRaton(caso.x, kYPantallaInterfaz + caso.y, 1, kBotonIzquierdo);
        interfaz.DarGestorPantallas()->BotonRaton(caso.x, kYPantallaInterfaz + caso.y, 0, kBotonIzquierdo);
        const std::vector<TEventoGUI> eventos = Eventos();
        // Other controls may answer a click that misses the diamond, so the origin of the first
        // event decides, not whether there was one.
        const bool delMiniMapa = !eventos.empty() && eventos.front().origen == mini;
        EXPECT_EQ(delMiniMapa, caso.dentro) << caso.que;
    }
}

TEST_F(MiniMapaTest, ButtonsAndDragsReachTheParentAsEventsWithThePointerPosition) {
    CGestorPantallas* pila = interfaz.DarGestorPantallas();
    const int32_t cx = kXMiniMapa + kAnchoMiniMapa / 2;
    const int32_t cy = kYPantallaInterfaz + kYMiniMapa + kAltoMiniMapa / 2;
    struct TPaso {
        const char* que;
        int tipo;  // 0 press, 1 release, 2 move, 3 double click
        int32_t x, y;
        int32_t boton;
        int32_t evento, valor;
        float rx, ry;
    };
    // The steps form one sequence and their order matters: the drags rely on the capture taken by
    // the left press. A drag beyond the widget is held to its edge, here (width, 0), while the
    // release at the same place reports the unclamped position, 900 - kXMiniMapa across.
    const TPaso pasos[] = {
        {"left press", 0, cx, cy, kBotonIzquierdo, 100, 1, kAnchoMiniMapa / 2, kAltoMiniMapa / 2},
        {"drag", 2, cx + 10, cy - 5, kBotonIzquierdo, 102, 1, kAnchoMiniMapa / 2 + 10,
         kAltoMiniMapa / 2 - 5},
        {"drag out of the widget is clamped", 2, 900, 10, kBotonIzquierdo, 102, 1, kAnchoMiniMapa,
         0},
        {"left release outside, captured", 1, 900, 10, kBotonIzquierdo, 100, 0,
         900 - kXMiniMapa, 10 - kYPantallaInterfaz - kYMiniMapa},
        {"right press", 0, cx, cy, kBotonDerecho, 101, 1, kAnchoMiniMapa / 2, kAltoMiniMapa / 2},
        {"right release", 1, cx, cy, kBotonDerecho, 101, 0, kAnchoMiniMapa / 2, kAltoMiniMapa / 2},
        {"right double click", 3, cx, cy, kBotonDerecho, 104, 1, kAnchoMiniMapa / 2,
         kAltoMiniMapa / 2},
        // The game screen takes the release that ends a double click.
        {"right release after the double click", 1, cx, cy, kBotonDerecho, -1, 0, kAnchoMiniMapa / 2,
         kAltoMiniMapa / 2},
        {"left double click", 3, cx + 1, cy, kBotonIzquierdo, 103, 1, kAnchoMiniMapa / 2 + 1,
         kAltoMiniMapa / 2},
    };
    for (const TPaso& paso : pasos) {
        receptor.eventos.clear();
        switch (paso.tipo) {
            case 0:
            case 1:
                pila->BotonRaton(paso.x, paso.y, paso.tipo == 0 ? 1 : 0, paso.boton);
                break;
            case 2:
                pila->MovimientoRaton(paso.x, paso.y, uint32_t(paso.boton));
                break;
            default:
                pila->DobleClick(paso.x, paso.y, paso.boton);
                break;
        }
        const std::vector<TEventoGUI> eventos = Eventos();
        // A negative event marks a step whose result is not checked. It is still sent, because it
        // ends the double click before the left button's turn.
        if (paso.evento < 0) continue;
        ASSERT_EQ(eventos.size(), 1u) << paso.que;
        EXPECT_EQ(eventos[0].origen, mini) << paso.que;
        EXPECT_EQ(eventos[0].tipo, paso.evento) << paso.que;
        EXPECT_EQ(eventos[0].valor, paso.valor) << paso.que;
        EXPECT_FLOAT_EQ(mini->DarPosicionPulsacion().x, paso.rx) << paso.que;
        EXPECT_FLOAT_EQ(mini->DarPosicionPulsacion().y, paso.ry) << paso.que;
        // A press takes the mouse for the minimap and a release gives it back.
        if (paso.tipo <= 1) EXPECT_EQ(panel->DarHijoCapturado() == mini, paso.tipo == 0);
    }
}

TEST_F(MiniMapaTest, MinimapToMapIsTheInverseOfTheMappingAtTheCornersAndTheCentre) {
    const float lado = float(kLado);
    // The corners and the centre are symmetric, so exchanged axes could pass at some of them;
    // (3.5, 12.25) lies off both diagonals and would show it.
    const TVector2D puntos[] = {CrearVector2D(0.0f, 0.0f), CrearVector2D(lado, 0.0f),
                                CrearVector2D(0.0f, lado), CrearVector2D(lado, lado),
                                CrearVector2D(lado / 2, lado / 2), CrearVector2D(3.5f, 12.25f)};
    for (const TVector2D& punto : puntos) {
        const TPuntoPantalla pixel = mini->MapaAWidget(punto.x, punto.z);
        // The panel expects positions that include its own origin, so that and the minimap's
        // offset are added to the widget pixel. The pixel keeps its fraction; rounding it would
        // break the tolerance of 0.01.
        const TVector2D mapa =
            panel->MinimapaAMapa(float(panel->DarX() + kXMiniMapa) + pixel.x,
                                 float(panel->DarY() + kYMiniMapa) + pixel.y);
        EXPECT_NEAR(mapa.x, punto.x, 0.01f) << punto.x << ", " << punto.z;
        EXPECT_NEAR(mapa.z, punto.z, 0.01f) << punto.x << ", " << punto.z;
    }
}

TEST_F(MiniMapaTest, TheLayerIsRedrawnOnlyAtTheFirstFrameAfterEveryFifthTick) {
    // A new minimap asks for its first drawing without waiting for a tick. After that ticks 5 and
    // 10 only raise the request, and the frame that follows draws the layer and clears it.
    EXPECT_TRUE(mini->DarRedibujar());
    Frame();
    EXPECT_FALSE(mini->DarRedibujar());
    for (int tick = 1; tick <= 10; tick++) {
        panel->Tick(0);
        EXPECT_EQ(mini->DarRedibujar(), tick % 5 == 0) << tick;
        Frame();
        EXPECT_FALSE(mini->DarRedibujar()) << tick;
    }
}

TEST_F(MiniMapaTest, ATroopAtTheFarCornerFillsTheLastWhole2x2Block) {
    // The position (kLado, 0) is on the map's edge, one past the last cell, and would fall outside
    // the layer. The block is moved in to columns tw - 2 and tw - 1 and rows th - 2 and th - 1,
    // the bottom right since z grows upwards.
    CTropa* tropa = Tropa(roma, float(kLado), 0.0f);
    ASSERT_NE(tropa, nullptr);
    tropa->PonerFlags(tropa->DarFlags() | FLAG_TROPA_EN_MINIMAPA);
    Frame();
    const std::vector<uint32_t> capa = Capa();
    const int32_t tw = mini->DarAnchoCapa();
    const int32_t th = mini->DarAltoCapa();
    for (int32_t j = th - 2; j < th; j++) {
        for (int32_t i = tw - 2; i < tw; i++) {
            EXPECT_EQ(Pixel(capa, i, j), CMiniMapa::kColorPropio) << i << ", " << j;
        }
    }
    // The pixels just left of the block and just above it are still fog, so the block was moved in
    // and not stretched.
    EXPECT_EQ(Pixel(capa, tw - 3, th - 1), CMiniMapa::kColorNiebla);
    EXPECT_EQ(Pixel(capa, tw - 1, th - 3), CMiniMapa::kColorNiebla);
}

TEST_F(MiniMapaTest, WithoutALocalCivilizationTheWholeLayerIsFogAndNoTroopShows) {
    CTropa* tropa = Tropa(roma, 10.0f, 10.0f);
    ASSERT_NE(tropa, nullptr);
    tropa->PonerFlags(tropa->DarFlags() | FLAG_TROPA_EN_MINIMAPA);
    // Rome was the local side; once it is not, there is nobody whose view or troops could be
    // shown, and even its flagged troop must leave no pixel.
    roma->PonerLocal(false);
    Frame();
    const std::vector<uint32_t> capa = Capa();
    // An empty layer would pass the loop below without a single comparison, so the size is checked
    // first.
    ASSERT_EQ(capa.size(), size_t(mini->DarAnchoCapa()) * size_t(mini->DarAltoCapa()));
    for (uint32_t pixel : capa) ASSERT_EQ(pixel, CMiniMapa::kColorNiebla);
}

TEST_F(MiniMapaTest, FogCoversTheCellsTheLocalSideNeitherSeesNorStillShows) {
    CMapaVisibilidad mapa;
    ASSERT_FALSE(mapa.Init(nullptr, kLado, kLado, roma->DarIndice(), 0));
    // The map is a local of this test and the civilization only holds a pointer to it, so the
    // pointer is taken back at the end, before the map is destroyed.
    roma->PonerMapaVisibilidad(&mapa);
    CMapaVisibilidad* vision = &mapa;
    struct TCaso {
        const char* que;
        uint8_t celda;
        uint32_t pixel;
    };
    // The count in the low bits decides, not the seen bit: 0x05 has a count without the bit and is
    // clear, while the bit with a count of 0 is fog. A clear pixel is 0, fully transparent, so the
    // picture below shows through.
    const TCaso casos[] = {
        {"never seen", 0x00, CMiniMapa::kColorNiebla},
        {"seen now by one", kCeldaVistaAhora | 1, 0u},
        {"fading", 0x05, 0u},
        {"the seen bit without a count", kCeldaVistaAhora, CMiniMapa::kColorNiebla},
    };
    for (const TCaso& caso : casos) {
        for (int z = 0; z < vision->DarAlto(); z++) {
            for (int x = 0; x < vision->DarAncho(); x++) vision->PonerCelda(x, z, caso.celda);
        }
        // No tick passes here, so the redraw has to be asked for; otherwise the frame would leave
        // the layer of the previous case in place.
        mini->PedirRedibujo();
        Frame();
        const std::vector<uint32_t> capa = Capa();
        ASSERT_FALSE(capa.empty());
        for (uint32_t pixel : capa) ASSERT_EQ(pixel, caso.pixel) << caso.que;
    }
    // The first pixel is the map's top-left cell (0, H - 1).
    vision->PonerCelda(0, kLado - 1, kCeldaVistaAhora | 1);
    mini->PedirRedibujo();
    Frame();
    const std::vector<uint32_t> capa = Capa();
    EXPECT_EQ(Pixel(capa, 0, 0), 0u);
    // The last case left every cell as fog, so a clear middle would mean that the single changed
    // cell had spread or that the layer was stale.
    EXPECT_EQ(Pixel(capa, mini->DarAnchoCapa() / 2, mini->DarAltoCapa() / 2),
              CMiniMapa::kColorNiebla);
    roma->PonerMapaVisibilidad(nullptr);
}

TEST_F(MiniMapaTest, AnOwnTroopInCombatAlternatesYellowAndRedByTick) {
    CTropa* propia = Tropa(roma, 5.0f, 5.0f);
    CTropa* ajena = Tropa(galia, 15.0f, 15.0f);
    ASSERT_NE(propia, nullptr);
    ASSERT_NE(ajena, nullptr);
    CComportamientoTropa* comportamiento = propia->DarComportamiento();
    ASSERT_NE(comportamiento, nullptr);
    const CCivilizacion* local = mundo.DarCivilizacionLocal();
    // Out of combat the colour depends on the side alone: own yellow, the other civilization's the
    // enemy colour. These checks come before the combat flags are set.
    EXPECT_EQ(mini->ColorTropa(*propia, local, false), CMiniMapa::kColorPropio);
    EXPECT_EQ(mini->ColorTropa(*ajena, local, false), CMiniMapa::kColorEnemigo);
    comportamiento->PonerEnCombateRaiz(true);
    comportamiento->PonerFlags(comportamiento->DarFlags() | FLAG_COMPORTAMIENTO_ATACANDO);
    std::vector<uint32_t> colores;
    for (int i = 0; i < 4; i++) {
        colores.push_back(mini->ColorTropa(*propia, local, false));
        PasoMundo();
    }
    // Each colour was read before its world step, and the parity is taken after all four. Four
    // ticks leave it unchanged, so it is also the parity of the first reading: from tick 6 the
    // readings are at 6, 7, 8 and 9, giving yellow, red, yellow, red.
    const bool par = mundo.DarTicks() % 2 == 0;
    const uint32_t amarillo = CMiniMapa::kColorPropio;
    const uint32_t rojo = CMiniMapa::kColorCombate;
    const std::vector<uint32_t> esperados =
        par ? std::vector<uint32_t>{amarillo, rojo, amarillo, rojo}
            : std::vector<uint32_t>{rojo, amarillo, rojo, amarillo};
    EXPECT_EQ(colores, esperados);
    // In player colours the troop is red, white, then its own colour, by the tick modulo 3.
    const int32_t resto = mundo.DarTicks() % 3;
    // The world does not advance between taking the remainder and asking for the colour, so both
    // belong to the same tick. At tick 10 the remainder is 1 and the troop is white; at 11 it has
    // the player's colour.
    const uint32_t colorJugador = mini->ColorTropa(*propia, local, true);
    EXPECT_EQ(colorJugador, resto == 0   ? rojo
                            : resto == 1 ? CMiniMapa::kColorNeutral
                                         : DarServiciosShell()->DarColorJugador(
                                               roma->DarIndiceColor()));
}

TEST_F(MiniMapaTest, TheMapPanelSwitchesItsFourButtons) {
    // The notices button is on from the start.
    const char* nombres[] = {"Avisos", "Exploradores", "Especiales", "Pueblos"};
    EXPECT_FALSE(panel->BuscarHijo(nombres[0])->TieneFlags(F_DISABLED));
    // The button type is also the index into the names, so the order of the names must follow that
    // of the constants. The notices button, entry 0, is left out because it starts switched on.
    for (int32_t tipo = BOTON_MAPA_EXPLORADORES; tipo <= BOTON_MAPA_PUEBLOS; tipo++) {
        CControlGUI* boton = panel->BuscarHijo(nombres[tipo]);
        ASSERT_NE(dynamic_cast<CBotonMiniMapa*>(boton), nullptr) << nombres[tipo];
        EXPECT_TRUE(boton->TieneFlags(F_DISABLED)) << nombres[tipo];
        // Switching a button on or off goes through its disabled flag, and the picture follows:
        // column 0 when on, column 3 when off.
        panel->ActivarBoton(tipo, true);
        EXPECT_FALSE(boton->TieneFlags(F_DISABLED)) << nombres[tipo];
        EXPECT_EQ(static_cast<CBotonMiniMapa*>(boton)->ColumnaEstado(), 0) << nombres[tipo];
        panel->ActivarBoton(tipo, false);
        EXPECT_EQ(static_cast<CBotonMiniMapa*>(boton)->ColumnaEstado(), 3) << nombres[tipo];
    }
    panel->ActivarBoton(7, true);  // no such button: nothing happens
}

TEST_F(MiniMapaTest, AMinimapWithoutRoomForItsLayerOrAMapFailsItsStart) {
    struct TCaso {
        const char* que;
        int32_t ancho, alto;
        bool sinCeldas;
        bool sinSuperficies;
    };
    // A troop is drawn as a block of 2 x 2 pixels, which a layer one pixel wide or high cannot
    // hold, so such sizes are refused. The last two cases keep a good size, so only the missing
    // map or manager can make them fail.
    const TCaso casos[] = {
        {"a layer 1 pixel wide", 4, 80, false, false},
        {"a layer 1 pixel high", 144, 3, false, false},
        {"a map without cells", 144, 80, true, false},
        {"no surface manager", 144, 80, false, true},
    };
    for (const TCaso& caso : casos) {
        if (caso.sinCeldas) mundo.DarMapa().End();
        if (caso.sinSuperficies) modo.superficies = nullptr;
        const int32_t rect[4] = {0, 0, caso.ancho, caso.alto};
        TDescControlGUI desc;
        desc.padre = panel;
        desc.rect = rect;
        desc.nombre = "Otro";
        CMiniMapa otro;
        EXPECT_EQ(otro.Init(desc, ST_NORMAL, ""), 1) << caso.que;
        EXPECT_FALSE(otro.Inicializado()) << caso.que;
        // What a case took away is put back before the next, or later cases would fail for an
        // earlier case's reason. The map is started again with its former size.
        modo.superficies = &superficies;
        if (caso.sinCeldas) ASSERT_EQ(mundo.DarMapa().Init(&mundo, kLado, kLado), 0);
    }
    // The surfaces the failed starts made are given back.
    EXPECT_EQ(superficies.DarNumSuperficies(), 1);
}

}  // namespace

namespace {

TEST(MiniMapaAvisosTest, NoticeModelsPlayEachTicksTimeSpreadOverTheFramesBetweenTicks) {
    TAviso aviso;
    aviso.tipo = AVISO_TROPA_ATACADA;
    struct TPaso {
        bool tick;
        float factor;
        int32_t jugado;
    };
    // A frame plays up to its fraction of the last tick; a tick plays what the frames left.
    const TPaso pasos[] = {
        {true, 0.0f, 0},     {false, 0.5f, 33},  {false, 1.0f, 66},
        {true, 0.0f, 66},    {false, 0.25f, 82}, {true, 0.0f, 132},
        {false, 0.5f, 165},  {false, 0.25f, 165},  // never backwards
        {true, 0.0f, 198},
    };
    int32_t jugado = 0;
    int numero = 0;
    for (const TPaso& paso : pasos) {
        // The step is worked out from the notice's clocks and only then are they advanced by it.
        // The other way round, the time would be counted before it was asked for.
        const int32_t ms = CMiniMapa::PasoAviso(aviso, paso.factor, paso.tick);
        jugado += ms;
        CMiniMapa::AvanzarRelojesAviso(&aviso, ms, paso.tick);
        EXPECT_EQ(jugado, paso.jugado) << "step " << numero++;
    }
}

TEST_F(MiniMapaTest, TheViewOutlineJoinsTheGroundPointsUnderTheGameViewsCorners) {
    // The record of drawings is shared, so what earlier frames left is dropped and only this
    // drawing of the minimap is examined.
    prueba::Dibujos().clear();
    mini->Dibujar(&pantalla.contexto, 0, kYPantallaInterfaz);
    std::vector<TPuntoPantalla> extremos;
    for (const prueba::TDibujo& dibujo : prueba::Dibujos()) {
        // Only line lists of two vertices belong to the outline; the layer's quad and other shapes
        // are skipped. Four sides with two ends each make the eight points expected below.
        if (dibujo.tipo != plat::Primitive::LineList || dibujo.NumVertices() != 2) continue;
        for (uint32_t i = 0; i < 2; i++) {
            const auto vertice = dibujo.Vertice<TVerticePantallaColor>(i);
            EXPECT_EQ(vertice.color, 0xFFFFFFFFu);
            extremos.push_back(TPuntoPantalla{vertice.x, vertice.y});
        }
    }
    ASSERT_EQ(extremos.size(), 8u);
    // Each end, taken back to the map, lies under a corner of the 1024 x 768 view (a minimap
    // pixel is a fifth of a map unit, some 5 screen pixels here).
    const TPuntoPantalla esquinas[4] = {{0, 0}, {0, kAlto}, {kAncho, kAlto}, {kAncho, 0}};
    bool vistas[4] = {};
    for (const TPuntoPantalla& extremo : extremos) {
        // The check runs backwards: the screen pixel loses the minimap's offset, becomes a map
        // point, is set on the ground at height 0 and is projected through the game camera. It
        // should land back on a corner of the view.
        const TVector2D mapa = mini->WidgetAMapa(extremo.x - float(kXMiniMapa),
                                                 extremo.y - float(kYPantallaInterfaz + kYMiniMapa));
        TPuntoPantalla pantallaSuelo;
        pantalla.contexto.ProyectarPuntoClip(CrearVector3(mapa.x, 0.0f, mapa.z), &pantallaSuelo);
        for (int i = 0; i < 4; i++) {
            if (std::fabs(pantallaSuelo.x - esquinas[i].x) < 8.0f &&
                std::fabs(pantallaSuelo.y - esquinas[i].y) < 8.0f) {
                vistas[i] = true;
            }
        }
    }
    // The ends may come in any order and each corner is met by two sides, so it is enough that
    // every corner was reached at least once.
    for (int i = 0; i < 4; i++) EXPECT_TRUE(vistas[i]) << i;
}

TEST_F(MiniMapaTest, TheMinimapShowsTheWorldsDebugViewOverItsAreaWhileItLives) {
    EXPECT_EQ(DarMiniMapaDepuracion(), mini);
    const TRectViewport area = mini->DarAreaMapa();
    EXPECT_EQ(area.x, kXMiniMapa);
    EXPECT_EQ(area.y, kYPantallaInterfaz + kYMiniMapa);
    EXPECT_EQ(area.ancho, kAnchoMiniMapa);
    EXPECT_EQ(area.alto, kAltoMiniMapa);
    // Releasing the interface ends the minimap, which must also withdraw itself as the debug
    // view's target so that no pointer to it remains. The mini pointer is not used after this.
    interfaz.Liberar();
    EXPECT_EQ(DarMiniMapaDepuracion(), nullptr);
}

}  // namespace
