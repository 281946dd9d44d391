/*
 * Keeps one troop's icon on the screen, from choosing its place to painting it. A frame runs in a
 * fixed order: Posicionar decides whether the icon shows and projects its centre, ActualizarFrame
 * moves it off earlier icons and fixes the whole-pixel rectangle, and Dibujar paints from that
 * rectangle. The centre and the place it is compared with are kept between frames, so an icon that
 * must give way stays near where it stood. The troop is held by id and looked up again at every
 * step, so one that has gone simply yields no icon. The icons affect one another through the
 * table's list of shown icons, which both limits their number and drives the overlap search.
 */
#include "movement/presentation/IconosTropa.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "base/Lista.h"
#include "combat/ComportamientoTropa.h"
#include "movement/presentation/DepuracionTropa.h"
#include "movement/presentation/IObjetos3D.h"
#include "orders/ConexionDirectPlay.h"
#include "orders/Diplomacia.h"
#include "structures/Estructura.h"
#include "troops/CerebroTropa.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "world/IEscenarioVisual.h"
#include "world/IInterfazJuego.h"
#include "world/IModoJuego.h"
#include "world/Mundo.h"

namespace {

constexpr const char* kCarpetaIconos = "Iconos\\";
// Positions such as colocada are icon centres; taking this half side off gives the top left
// corner.
constexpr float kMedioIcono = kLadoIcono / 2.0f;
// Steps of the overlap search's spiral, and the free places it gathers.
constexpr float kPasoEspiral = 42.0f;
constexpr int kCandidatosHueco = 10;
// Map units within which the local side's own troops make it show a tower's defenders.
constexpr float kRadioTorre = 5.0f;
// Squared pixels from the mouse within which an unselected troop shows its icon.
constexpr float kDistanciaRaton2 = 40000.0f;
// The stock frame textures: pulsing and steady.
constexpr int32_t kMarcoPulsante = 34;
constexpr int32_t kMarcoFijo = 36;
// Zero can stand for no frame because the frame colours in DibujarMarco all have a nonzero
// channel.
constexpr uint32_t kSinFrame = 0;

// Rounds to the nearest whole pixel, with an exact half going towards zero: 10.5 becomes 10.99 and
// is cut to 10, 10.6 becomes 11, and -10.5 gives -10.
int32_t Redondear(float valor) {
    return static_cast<int32_t>(valor >= 0.0f ? valor + 0.49f : valor - 0.49f);
}

// Compares the two icon squares after cutting their corners to whole pixels. The comparisons are
// strict, so icons that merely touch do not overlap: centres at x 100 and 132 give corners 84 and
// 116, and 116 < 84 + 32 fails.
bool RectangulosSolapan(const TPuntoPantalla& a, const TPuntoPantalla& b) {
    const int32_t ax = static_cast<int32_t>(a.x - kMedioIcono);
    const int32_t ay = static_cast<int32_t>(a.y - kMedioIcono);
    const int32_t bx = static_cast<int32_t>(b.x - kMedioIcono);
    const int32_t by = static_cast<int32_t>(b.y - kMedioIcono);
    return ax < bx + kLadoIcono && bx < ax + kLadoIcono && ay < by + kLadoIcono &&
           by < ay + kLadoIcono;
}

// Left squared to spare the root, so limits compared with it must be squared as well:
// kDistanciaRaton2, 40000, is 200 pixels.
float Distancia2(const TPuntoPantalla& a, const TPuntoPantalla& b) {
    return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
}

float Limitar01(float valor) {
    return valor < 0.0f ? 0.0f : valor > 1.0f ? 1.0f : valor;
}

// One cell of the badge texture, a grid of 32-pixel cells 4 columns wide.
TRectTextura CeldaInsignia(int32_t columna, int32_t fila, const TRectViewport& icono,
                           const TRectViewport& recorte) {
    // Each cell is a quarter of the texture's width and height.
    constexpr float kCelda = 0.25f;
    const float u0 = columna * kCelda;
    const float v0 = fila * kCelda;
    // Texture share of one screen pixel. Cutting by it trims the picture instead of squeezing it:
    // a clip that starts 8 pixels inside the icon starts 8 * 0.25 / 32 = 0.0625 past u0, while an
    // unclipped icon gets the full cell.
    const float du = kCelda / kLadoIcono;
    return {u0 + (recorte.x - icono.x) * du, v0 + (recorte.y - icono.y) * du,
            u0 + (recorte.x + recorte.ancho - icono.x) * du,
            v0 + (recorte.y + recorte.alto - icono.y) * du};
}

TPuntoPantalla Punto(float x, float y) {
    return TPuntoPantalla{x, y};
}

}  // namespace

// Above one half green stays full and red grows as health falls; from one half down red stays full
// and green fades. So 0.75 gives red 127 and green 255, 0.5 gives both at 255, and 0.25 gives red
// 255 and green 127. The top byte keeps the colour opaque.
uint32_t ColorBarraFuerza(float fraccionVida) {
    const float h = Limitar01(fraccionVida);
    const uint32_t rojo = h > 0.5f ? static_cast<uint32_t>((2.0f - 2.0f * h) * 255.0f) : 255u;
    const uint32_t verde = h > 0.5f ? 255u : static_cast<uint32_t>(2.0f * h * 255.0f);
    return 0xFF000000u | rojo << 16 | verde << 8;
}

// The fill starts 6 pixels in from a, past the small block DibujarBarras puts there, and when full
// stops 1 pixel short of c. For a = 100 and c = 132 it starts at 106 and ends at 118.5 when half
// full and at 131 when full. The caller must keep f between 0 and 1.
float FinRellenoBarra(float a, float c, float f) {
    return a + 6.0f + (c - 1.0f - (a + 6.0f)) * f;
}

CIconosTropa::~CIconosTropa() {
    End();
}

// Returns 0 whatever the registration answers. Without a table the textures and the shown list
// stay null, which the other methods accept: Dibujar falls back to a plain square, and neither the
// limit on icons nor the overlap search applies.
int CIconosTropa::Init(IObjetos3D* tabla, int32_t nuevaTropa, CMundo* nuevoMundo) {
    (void)Registrar(tabla, ELEMENTO_ICONOS);
    const auto cargar = [tabla](const char* fichero) {
        return tabla ? tabla->CargarTextura((std::string(kCarpetaIconos) + fichero).c_str())
                     : nullptr;
    };
    texturaInsignia = cargar("UnidadesCiv.tga");
    texturaCruz = cargar("CROSS.TGA");
    texturaCenturion = cargar("CENT.TGA");
    mostrados = tabla ? tabla->DarIconosMostrados() : nullptr;
    idTropa = nuevaTropa;
    mundo = nuevoMundo;
    // No group yet: ImprimirGrupo prints nothing for numbers outside 0 to 9.
    numeroGrupo = -1;
    rectangulo = TRectViewport{-1, -1, kLadoIcono, kLadoIcono};
    colocada = referencia = TPuntoPantalla{};
    // The icon starts hidden, and nothing is drawn or picked until Posicionar shows it. A clear
    // bVisible also makes the first showing count as new.
    bVisible = nuevo = solapado = 0;
    return 0;
}

// Null when there is no world, the id is -1, the handle finds nothing or what it finds is not a
// troop. Callers must test the result each time, as the troop can go between two steps of a frame.
CTropa* CIconosTropa::BuscarTropa() const {
    CEnte* ente =
        mundo && idTropa != -1 ? mundo->DarTablaEntes().BuscarHandle(idTropa) : nullptr;
    return ente ? ente->ComoTropa() : nullptr;
}

// Keeps the centre between 0 and the screen size less one icon side, so on a screen 800 wide x
// ends at 768. The interface is read without a test: callers must have made sure there is one.
void CIconosTropa::Limitar() {
    const IInterfazJuego* interfaz = DarInterfazDe(mundo);
    const float ancho = static_cast<float>(interfaz->DarAnchoPantalla() - kLadoIcono);
    const float alto = static_cast<float>(interfaz->DarAltoPantalla() - kLadoIcono);
    colocada.x = colocada.x < 0.0f ? 0.0f : colocada.x > ancho ? ancho : colocada.x;
    colocada.y = colocada.y < 0.0f ? 0.0f : colocada.y > alto ? alto : colocada.y;
}

// Needs a troop whose target is a defence tower, and then one of two things: the troop belongs to
// another side and local troops stand near it, or its own behaviour has a target.
bool CIconosTropa::LuchaEnTorre(const CTropa* tropa) const {
    if (!tropa->TieneObjetivo()) {
        return false;
    }
    // The carrier behind the troop's target is the one of the structure whose id it holds.
    CEnte* ente = mundo->DarTablaEntes().BuscarHandle(tropa->DarIdEstructuraObjetivo());
    const CEstructura* estructura = ente ? ente->ComoEstructura() : nullptr;
    if (!estructura || estructura->DarTipoEstructura() != TORRE_DEFENSA) {
        return false;
    }
    const CCivilizacion* local = mundo->DarCivilizacionLocal();
    const bool ajenaCerca = local && tropa->DarCivilizacion() != local &&
                            local->HayTropaPropiaEnRadio(tropa->DarPosicion2D(), kRadioTorre);
    const CComportamientoTropa* comportamiento = tropa->DarComportamiento();
    return ajenaCerca || (comportamiento && comportamiento->TieneObjetivo());
}

// Skips the ordinary rule altogether, including the mouse distance and the limit on shown icons.
// On false nothing has changed, so Posicionar can go on to that rule.
bool CIconosTropa::ColocarEnTorre(const CTropa* tropa, IRenderContext* contexto) {
    const CDepuracionTropa* cuerpo = tropa->DarCuerpoDepuracion();
    // Projected into a local, so that a failed test leaves colocada with last frame's place, which
    // Posicionar still needs.
    TPuntoPantalla punto;
    if (!cuerpo || !LuchaEnTorre(tropa) ||
        !contexto->ProyectarPunto(cuerpo->DarPosicionDibujo(), &punto)) {
        return false;
    }
    colocada = referencia = punto;
    // Marked as new every frame, so if BuscarHueco has to move the icon, the reference follows it
    // to the new place.
    nuevo = 1;
    Limitar();
    bVisible = 1;
    return true;
}

void CIconosTropa::Posicionar(IRenderContext* contexto) {
    // Read before bVisible is cleared below; it tells an icon that goes on showing from one that
    // has just appeared.
    const bool estaba = bVisible != 0;
    const CTropa* tropa = BuscarTropa();
    if (tropa && contexto && DarInterfazDe(mundo) && ColocarEnTorre(tropa, contexto)) {
        return;
    }
    // Last frame's settled place, saved before the ordinary rule overwrites colocada with the new
    // projection. BuscarHueco picks the free place nearest to it, which keeps a displaced icon
    // from jumping about.
    referencia = colocada;
    bVisible = 0;
    if (!tropa || !contexto || !PasaReglaOrdinaria(tropa, contexto)) {
        return;
    }
    // A single soldier's icon moves 30 pixels right. With a half side of 16, its left edge then
    // lies 14 pixels to the right of the projected point.
    if (tropa->DarUnidades().DarNumElementos() == 1) {
        colocada.x += 30.0f;
    }
    nuevo = estaba ? 0 : 1;
    // An icon that was hidden has no earlier place worth keeping, so it is measured from its new
    // one.
    if (!estaba) {
        referencia = colocada;
    }
    Limitar();
    bVisible = 1;
}

// Besides answering, this writes the projected point into colocada, even when a later test then
// refuses the icon. The caller must have saved the old place first.
bool CIconosTropa::PasaReglaOrdinaria(const CTropa* tropa, IRenderContext* contexto) {
    const IInterfazJuego* interfaz = DarInterfazDe(mundo);
    if (!interfaz || interfaz->RatonBloqueado()) {
        return false;
    }
    const IModoJuego* modo = mundo->DarModoJuego();
    const uint32_t depuracion = modo ? modo->DarFlagsDepuracion() : 0;
    const CCivilizacion* local = mundo->DarCivilizacionLocal();
    // Hides troops the local side cannot see, unless they share their vision or the debug flag
    // uncovers the terrain. With no local side the test does not apply.
    if (!FlagDepuracion(depuracion, DEPURACION_TERRENO_DESCUBIERTO) && local &&
        !tropa->EsVisiblePara(local->DarJugador()) &&
        (tropa->DarFlags() & FLAG_TROPA_VISION_COMPARTIDA) == 0) {
        return false;
    }
    const CDepuracionTropa* cuerpo = tropa->DarCuerpoDepuracion();
    // The projection must come first in this chain, since the view test here and the mouse
    // distance below read the point it writes.
    if (!cuerpo || !contexto->ProyectarPunto(cuerpo->DarPosicionDibujo(), &colocada) ||
        (tropa->DarFlags() & FLAG_TROPA_FUERA_ESTRUCTURA) == 0 ||
        !interfaz->EnVista(colocada.x, colocada.y) ||
        FlagDepuracion(depuracion, DEPURACION_SIN_ICONOS)) {
        return false;
    }
    // The list holds the icons shown so far this frame, so once 16 are there the later ones stay
    // hidden. Icons placed by the tower rule do not pass through here.
    if (mostrados && mostrados->DarNumElementos() >= kMaxIconosMostrados) {
        return false;
    }
    const CComportamientoTropa* comportamiento = tropa->DarComportamiento();
    const TPuntoRaton raton = interfaz->DarRaton();
    // One reason is enough: selected, near the mouse or attacking. A mouse 120 pixels across and
    // 160 down is just near enough, as 14400 + 25600 = 40000.
    return tropa->EstaSeleccionada() ||
           Distancia2(colocada, Punto(static_cast<float>(raton.x),
                                      static_cast<float>(raton.y))) <= kDistanciaRaton2 ||
           (comportamiento && (comportamiento->DarFlags() & FLAG_COMPORTAMIENTO_ATACANDO) != 0);
}

// Walks the shared list from its head and stops at this icon, or at the end if it is not listed.
// Without a list nothing counts as covered.
bool CIconosTropa::Cubierto(const TPuntoPantalla& punto) const {
    // Only the icons before this one have settled this frame; the later ones give way to it.
    for (const CLista<CIconosTropa*>::TNodo* nodo = mostrados ? mostrados->DarCabeza() : nullptr;
         nodo && nodo->elemento != this; nodo = nodo->siguiente) {
        if (RectangulosSolapan(punto, nodo->elemento->colocada)) {
            return true;
        }
    }
    return false;
}

// Keeps the present place if it is free. Otherwise it gathers ten free places along a spiral
// around it and takes the one nearest to referencia, which may not be the one nearest to the
// start.
void CIconosTropa::BuscarHueco() {
    solapado = 0;
    const TPuntoPantalla inicio = colocada;
    if (!Cubierto(inicio)) {
        return;
    }
    solapado = 1;
    // A square spiral: 1 right, 1 up, 2 left, 2 down, 3 right...
    constexpr float kDx[4] = {1.0f, 0.0f, -1.0f, 0.0f};
    // Screen y grows downwards, so -1 is a step up.
    constexpr float kDy[4] = {0.0f, -1.0f, 0.0f, 1.0f};
    TPuntoPantalla punto = inicio;
    TPuntoPantalla mejor = inicio;
    // Negative means no place found yet; a real squared distance is at least 0.
    float mejorDistancia = -1.0f;
    int candidatos = 0;
    // From (200, 200) the places tried are (242, 200), (242, 158), (200, 158), (158, 158), (158,
    // 200) and so on. The loop ends because a finite list can cover just a finite number of them.
    // A place may lie off the screen; ActualizarFrame hides the icon in that case.
    for (int tramo = 0; candidatos < kCandidatosHueco; tramo++) {
        // The length grows by one every second run: runs 0 to 4 take 1, 1, 2, 2 and 3 steps.
        const int pasos = tramo / 2 + 1;
        for (int p = 0; p < pasos && candidatos < kCandidatosHueco; p++) {
            punto.x += kDx[tramo % 4] * kPasoEspiral;
            punto.y += kDy[tramo % 4] * kPasoEspiral;
            if (Cubierto(punto)) {
                continue;
            }
            candidatos++;
            const float distancia = Distancia2(punto, referencia);
            // Strictly nearer, so of two places at the same distance the one met first on the
            // spiral stays.
            if (mejorDistancia < 0.0f || distancia < mejorDistancia) {
                mejor = punto;
                mejorDistancia = distancia;
            }
        }
    }
    colocada = mejor;
    const IInterfazJuego* interfaz = DarInterfazDe(mundo);
    // For a new icon, or while the view scrolls, the old place means nothing on the screen, so the
    // chosen one becomes the reference.
    if (nuevo || (interfaz && (interfaz->DarFlagsInterfaz() & INTERFAZ_DESPLAZANDO) != 0)) {
        referencia = colocada;
    }
}

// Works from colocada and not from rectangulo, because ActualizarFrame calls it before the
// rectangle is brought up to date. The far edges are left out: a centre at x 116 covers pixels 100
// to 131.
bool CIconosTropa::EstaBajoPunto(float x, float y, IRenderContext* /*contexto*/) {
    if (!bVisible) {
        return false;
    }
    const int32_t px = static_cast<int32_t>(x);
    const int32_t py = static_cast<int32_t>(y);
    const int32_t x0 = static_cast<int32_t>(colocada.x - kMedioIcono);
    const int32_t y0 = static_cast<int32_t>(colocada.y - kMedioIcono);
    return px >= x0 && px < x0 + kLadoIcono && py >= y0 && py < y0 + kLadoIcono;
}

void CIconosTropa::ActualizarFrame(IRenderContext* contexto, float /*fraccion*/) {
    const IInterfazJuego* interfaz = DarInterfazDe(mundo);
    const TPuntoRaton raton = interfaz ? interfaz->DarRaton() : TPuntoRaton{};
    // Kept even for a hidden icon; Dibujar later compares this mouse position with the rectangle
    // to choose the highlighted colour.
    ratonX = raton.x;
    ratonY = raton.y;
    if (!bVisible) {
        return;
    }
    // Must come before the mouse test and the rectangle, which both depend on the settled place.
    // The interface is used below without a test because Posicionar shows no icon when there is
    // none.
    BuscarHueco();
    CTropa* tropa = BuscarTropa();
    const float mx = static_cast<float>(ratonX);
    const float my = static_cast<float>(ratonY);
    // An interface panel under the mouse takes precedence, so the troop behind it is not
    // highlighted.
    if (tropa && EstaBajoPunto(mx, my, contexto) && !interfaz->PanelContiene(mx, my)) {
        tropa->Resaltar(1);
    }
    const float x0 = colocada.x - kMedioIcono;
    const float y0 = colocada.y - kMedioIcono;
    rectangulo = TRectViewport{Redondear(x0), Redondear(y0), kLadoIcono, kLadoIcono};
    const float lado = static_cast<float>(kLadoIcono);
    // One corner out of view hides the whole icon. Posicionar will then find it hidden next frame
    // and treat it as new if it shows again.
    for (const TPuntoPantalla& esquina :
         {Punto(x0, y0), Punto(x0 + lado, y0), Punto(x0, y0 + lado), Punto(x0 + lado, y0 + lado)}) {
        if (!interfaz->EnVista(esquina.x, esquina.y)) {
            bVisible = 0;
        }
    }
}

// Chooses one state by priority: poisoned units first (green), then fighting or being attacked
// (red), then holding a point (blue, steady). With none of them, or without a visual scene to give
// the texture, no frame is drawn.
void CIconosTropa::DibujarMarco(IRenderContext* contexto, const CTropa* tropa) const {
    const CComportamientoTropa* comportamiento = tropa->DarComportamiento();
    const CCerebroTropa* cerebro = tropa->DarCerebro();
    uint32_t color = kSinFrame;
    bool pulsante = true;
    if (tropa->DarNumEnvenenadas() > 0) {
        color = 0x00FF00;
    } else if (comportamiento &&
               ((comportamiento->TieneObjetivo() &&
                 (comportamiento->DarFlags() & FLAG_COMPORTAMIENTO_ATACANDO) != 0) ||
                comportamiento->EstaSiendoAtacada())) {
        color = 0xFF0000;
    } else if (cerebro && (cerebro->DarFlags() & CEREBRO_MANTENER_PUNTO) != 0) {
        color = 0x0000FF;
        pulsante = false;
    }
    IEscenarioVisual* escenario = mundo->DarEscenarioVisual();
    if (color == kSinFrame || !escenario) {
        return;
    }
    const float reloj = DarTabla() ? DarTabla()->DarReloj() : 0.0f;
    // The negative half of the sine is cut to 0, so the frame glows for half of each cycle and is
    // dark for the other half. A cycle takes 2π / 5, about 1.26 on the table's clock.
    const float v = pulsante ? std::fmax(0.0f, std::sin(5.0f * reloj)) : 1.0f;
    CSuperficie* textura = escenario->DarTexturaMarco(pulsante ? kMarcoPulsante : kMarcoFijo);
    // The frame reaches 5 pixels past the icon on each side, 42 pixels in all, so its border stays
    // visible around the badge drawn over it.
    const TPuntoPantalla desde = Punto(rectangulo.x - 5.0f, rectangulo.y - 5.0f);
    const TPuntoPantalla hasta = Punto(rectangulo.x + rectangulo.ancho + 5.0f,
                                       rectangulo.y + rectangulo.alto + 5.0f);
    // At full strength the alpha is 120 of 255. It goes into the top byte, which the colours above
    // leave empty.
    const uint32_t alfa = static_cast<uint32_t>(v * 120.0f);
    contexto->DibujarQuadTexturado2D(desde, hasta, TRectTextura{}, alfa << 24 | color, textura,
                                     kFlagsPorDefecto);
    // A second, opaque white pass flashes at the peak of the pulse. The steady frame has v = 1, so
    // it gets this pass every frame.
    if (v > 0.96f) {
        contexto->DibujarQuadTexturado2D(desde, hasta, TRectTextura{}, 0xFFFFFFFF, textura,
                                         kFlagsPorDefecto);
    }
}

void CIconosTropa::CeldaCivilizacion(const CCivilizacion* civilizacion, int32_t* columna,
                                     int32_t* fila) const {
    // Where players are many, each has a cell of its own by number, past the first row.
    const bool multijugador =
        DarTabla() && DarTabla()->DarTipoPartida() == IObjetos3D::kTipoPartidaMultijugador;
    const bool porJugador = EnSesionRed() || multijugador;
    if (porJugador && civilizacion) {
        // Players count from 1: player 1 gets column 0 of row 1, and player 6, with n = 5, gets
        // column 1 of row 2. The second remainder keeps the column within 0 to 3 when n is
        // negative: for player 0, n = -1 gives column 3 of row 0.
        const int32_t n = civilizacion->DarJugador() - 1;
        *columna = ((n % 4) + 4) % 4;
        *fila = (n - *columna) / 4 + 1;
        return;
    }
    // Elsewhere the first row tells the relation to the local side: column 1 for allies, 2 for
    // neutrals, 3 for the rest, including a troop with no civilization. Neutrality is tested
    // before alliance.
    const CCivilizacion* local = mundo->DarCivilizacionLocal();
    *fila = 0;
    *columna = 3;
    if (civilizacion && civilizacion->EsNeutral()) {
        *columna = 2;
    } else if (civilizacion && local && CivilizacionesAliadas(civilizacion, local)) {
        *columna = 1;
    }
}

// Paints two layers over the same clipped area: cell (0, 0) in its own colours, then the
// civilization's cell tinted with its colour. The order matters, as the tinted layer must lie on
// top.
void CIconosTropa::DibujarInsignia(IRenderContext* contexto, const CTropa* tropa,
                                   uint32_t color, const TRectViewport& recorte) const {
    int32_t columna = 0;
    int32_t fila = 0;
    CeldaCivilizacion(tropa->DarCivilizacion(), &columna, &fila);
    const TPuntoPantalla desde = Punto(static_cast<float>(recorte.x),
                                       static_cast<float>(recorte.y));
    const TPuntoPantalla hasta = Punto(static_cast<float>(recorte.x + recorte.ancho),
                                       static_cast<float>(recorte.y + recorte.alto));
    contexto->DibujarQuadTexturado2D(desde, hasta, CeldaInsignia(0, 0, rectangulo, recorte),
                                     0xFFFFFFFF, texturaInsignia, kFlagsPorDefecto);
    const TRectTextura celda = CeldaInsignia(columna, fila, rectangulo, recorte);
    contexto->DibujarQuadTexturado2D(desde, hasta, celda, color, texturaInsignia,
                                     kFlagsPorDefecto);
}

void CIconosTropa::DibujarMarcas(IRenderContext* contexto, const CTropa* tropa,
                                 const TRectViewport& recorte) const {
    const float x = static_cast<float>(recorte.x);
    const float y = static_cast<float>(recorte.y);
    const uint32_t tiempo = DarTabla() ? DarTabla()->DarTiempoFrame() : 0;
    // The cross is steady at full health. Below it, the 0x80 bit of the time makes the cross
    // blink, 128 ms on and 128 ms off; without a table the time is 0 and the blinking cross stays
    // off.
    if ((tropa->DarFlags() & FLAG_TROPA_CON_MEDICO) != 0 &&
        (tropa->TieneVidaMaxima() || (tiempo & 0x80) != 0)) {
        contexto->DibujarQuadTexturado2D(Punto(x + 4.0f, y + 16.0f), Punto(x + 20.0f, y + 32.0f),
                                         TRectTextura{}, 0xFFFFFFFF, texturaCruz,
                                         kFlagsPorDefecto);
    }
    // This 32-pixel mark spans the whole area of the 16-pixel cross, so being drawn second puts it
    // on top when a troop has both.
    if ((tropa->DarFlags() & FLAG_TROPA_CON_CENTURION) != 0) {
        contexto->DibujarQuadTexturado2D(Punto(x - 2.0f, y + 6.0f), Punto(x + 30.0f, y + 38.0f),
                                         TRectTextura{}, 0xFFFFFFFF, texturaCenturion,
                                         kFlagsPorDefecto);
    }
}

// Draws two bars from the foot of the icon. In the first the length is the share of units left and
// the colour comes from health, so the two can differ; the second shows mana.
void CIconosTropa::DibujarBarras(IRenderContext* contexto, const CTropa* tropa,
                                 const TRectViewport& recorte) const {
    const float a = static_cast<float>(recorte.x);
    const float c = static_cast<float>(recorte.x + recorte.ancho);
    const float abajo = static_cast<float>(recorte.y + recorte.alto);
    // The floor of 1 avoids dividing by zero for a troop without mana, whose bar is then empty.
    const float mana = static_cast<float>(tropa->DarMana()) /
                       static_cast<float>(std::max(tropa->DarManaMaximo(), 1));
    const struct {
        float b;
        float f;
        uint32_t color;
    } barras[] = {
        {abajo, Limitar01(tropa->DarFraccionUnidades()), ColorBarraFuerza(tropa->DarFraccionVida())},
        {abajo + 7.0f, std::fmin(mana, 1.0f), 0xFF00C0FF},
    };
    // Each bar is 5 pixels high and the second starts 7 below the first, which leaves a gap of 2.
    // The black ground goes first and the coloured parts over it.
    for (const auto& barra : barras) {
        const float d = barra.b + 5.0f;
        contexto->DibujarRectangulo(Punto(a, barra.b), Punto(c, d), 0xFF000000, true);
        // A small block at the left that does not depend on the fill, so even an empty bar shows
        // its colour.
        contexto->DibujarMarcoRelieve(a + 1.0f, barra.b + 1.0f, a + 5.0f, d - 1.0f, barra.color);
        contexto->DibujarMarcoRelieve(a + 6.0f, barra.b + 1.0f, FinRellenoBarra(a, c, barra.f),
                                      d - 1.0f, barra.color);
    }
}

void CIconosTropa::ImprimirGrupo(IRenderContext* contexto) const {
    if (numeroGrupo < 0 || numeroGrupo > 9 || !DarTabla()) {
        return;
    }
    // The range test above leaves one digit, which fits here with its terminator.
    char texto[4];
    std::snprintf(texto, sizeof texto, "%d", numeroGrupo);
    DarTabla()->Imprimir(contexto, rectangulo.x + 28.0f, rectangulo.y + 25.0f, texto);
}

// Stands in when the badge texture is missing: a 16-pixel square, yellow for the local side, red
// for neutrals and magenta for the others.
void CIconosTropa::DibujarSinInsignia(IRenderContext* contexto, const CTropa* tropa) const {
    const CCivilizacion* civilizacion = tropa->DarCivilizacion();
    uint32_t color = 0xFFFF00FF;
    if (civilizacion && civilizacion == mundo->DarCivilizacionLocal()) {
        color = 0xFFFFFF00;
    } else if (civilizacion && civilizacion->EsNeutral()) {
        color = 0xFFEE3333;
    }
    const TPuntoPantalla desde = Punto(static_cast<float>(rectangulo.x),
                                       static_cast<float>(rectangulo.y));
    const TPuntoPantalla hasta = Punto(desde.x + 16.0f, desde.y + 16.0f);
    contexto->DibujarRectangulo(desde, hasta, color, true);
    // The ordinary rule refuses troops without this flag, so the red veil falls on icons shown by
    // the tower rule.
    if ((tropa->DarFlags() & FLAG_TROPA_FUERA_ESTRUCTURA) == 0) {
        contexto->DibujarRectangulo(desde, hasta, 0x77FF0000, true);
    }
}

void CIconosTropa::Dibujar(IRenderContext* contexto) {
    const CTropa* tropa = BuscarTropa();
    if (!bVisible || !tropa || !contexto) {
        return;
    }
    if (!texturaInsignia) {
        DibujarSinInsignia(contexto, tropa);
        ImprimirGrupo(contexto);
        return;
    }
    const CCivilizacion* civilizacion = tropa->DarCivilizacion();
    const bool resaltado = ratonX >= rectangulo.x && ratonX < rectangulo.x + rectangulo.ancho &&
                           ratonY >= rectangulo.y && ratonY < rectangulo.y + rectangulo.alto;
    // The table can be used here because a loaded badge means that Init was given one.
    const uint32_t color =
        DarTabla()->DarColor(civilizacion ? civilizacion->DarIndiceColor() : 0, resaltado);
    TRectViewport vista;
    contexto->DarViewport(&vista);
    // Cuts the icon to the viewport: an icon at x 790 in a view 800 wide keeps a width of 10. The
    // floor of 0 stops an icon wholly outside from getting a negative size.
    TRectViewport recorte = rectangulo;
    const int32_t x1 = std::min(rectangulo.x + rectangulo.ancho, vista.x + vista.ancho);
    const int32_t y1 = std::min(rectangulo.y + rectangulo.alto, vista.y + vista.alto);
    recorte.x = std::max(rectangulo.x, vista.x);
    recorte.y = std::max(rectangulo.y, vista.y);
    recorte.ancho = std::max(0, x1 - recorte.x);
    recorte.alto = std::max(0, y1 - recorte.y);
    // Painted from back to front: the frame lies under the badge, and the marks, the bars and the
    // group number go over it.
    DibujarMarco(contexto, tropa);
    DibujarInsignia(contexto, tropa, color, recorte);
    DibujarMarcas(contexto, tropa, recorte);
    DibujarBarras(contexto, tropa, recorte);
    ImprimirGrupo(contexto);
}
