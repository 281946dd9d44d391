/*
 * Keeps a group button's picture in step with the group the interface holds. An update compares
 * the group's ids with the last ones seen, makes the icon again after a change, looks at attack
 * and selection once every few updates and picks the tint. Drawing works from those stored results
 * and asks for the live troops again only for a hero group's column. Troops are found from their
 * ids at each use and no pointer to them is kept. The icon style is borrowed from the resource
 * manager and given back before another replaces it or the button ends.
 */
#include "interface/BotonGrupoSeleccion.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "base/TablaTextos.h"
#include "combat/ComportamientoTropa.h"
#include "defs/DefUnidad.h"
#include "frontend/ServiciosShell.h"
#include "gui/EstiloGUI.h"
#include "gui/GestorRecursosGUI.h"
#include "gui/VentanaGUI.h"
#include "gui/WidgetsGUI.h"
#include "interface/BotonOrden.h"
#include "interface/IconoTropa.h"
#include "interface/InterfazJuego.h"
#include "interface/ModoJuegoInterfaz.h"
#include "interface/PantallaInterfaz.h"
#include "interface/ResolverEnte.h"
#include "render/device/Textura.h"
#include "render/draw/RenderContext.h"
#include "troops/Tropa.h"
#include "world/Mundo.h"

namespace {

constexpr uint32_t kNegro = 0xFF000000;
constexpr uint32_t kBlanco = 0xFFFFFFFF;
// The alarm bit of a troop's behaviour: it is striking or being struck.
constexpr uint32_t kAlarmaComportamiento = FLAG_COMPORTAMIENTO_ATACANDO;
constexpr int32_t kAnchoColumnaHeroe = 6;

// The whole number the parameter gives; false when it is missing or not a number.
bool LeerGrupo(const char* parametros, int32_t* grupo) {
    char texto[16];
    if (parametros == nullptr ||
        !LeerParametroGUI(parametros, CBotonGrupoSeleccion::kParametroGrupo, texto,
                          int(sizeof texto))) {
        return false;
    }
    char* fin = nullptr;
    // The clamp below runs before the cut to 32 bits: where long has 64 bits, 4294967299 would
    // otherwise wrap to 3 and pass as a real group. Clamped it becomes 16, which Init refuses.
    const long valor = std::strtol(texto, &fin, 10);
    // The whole text must be a number: "12" passes, while an empty text or "12a" does not.
    if (fin == texto || *fin != '\0') return false;
    *grupo = int32_t(std::clamp(valor, -1L, long(CBotonGrupoSeleccion::kMaxGrupo) + 1));
    return true;
}

// A troop without behaviour never counts as attacked. The alarm bit is enough for the others;
// uniquely named units are also asked whether they are being attacked.
bool TropaAtacada(const CTropa& tropa) {
    const CComportamientoTropa* comportamiento = tropa.DarComportamiento();
    if (comportamiento == nullptr) return false;
    return (comportamiento->DarFlags() & kAlarmaComportamiento) != 0 ||
           (tropa.EsUnidadUnicaConNombre() && comportamiento->EstaSiendoAtacada());
}

}  // namespace

CBotonGrupoSeleccion::~CBotonGrupoSeleccion() {
    SoltarIcono();
}

int32_t CBotonGrupoSeleccion::Init(const TDescControlGUI& desc, uint32_t nuevosFlags,
                                   const char* parametros) {
    // Init may run again on a button in use, and the style held since the last time must not be
    // lost.
    SoltarIcono();
    if (CBotonGUI::InitTexto(desc, nullptr, nuevosFlags, parametros) != 0) return 1;
    int32_t leido = -1;
    // The base is already initialised at this point, so a bad group number has to end it again
    // before failing.
    if (!LeerGrupo(parametros, &leido) || leido < 0 || leido > kMaxGrupo) {
        End();
        return 1;
    }
    grupo = leido;
    if (grupo >= kPrimerGrupoHeroe) AnyadirFlags(F_LISTEN_RBUTTON);
    cuenta = kCuentaEstado;
    // No change needs marking: with idsVistos empty, a group that has members differs at the first
    // update, and an empty group needs no icon.
    cambiado = atacado = todosSeleccionados = false;
    tinte = 0xFFFFFFFF;
    idsVistos.clear();
    return 0;
}

void CBotonGrupoSeleccion::End() {
    SoltarIcono();
    CBotonGUI::End();
}

// Clears the pointer even when there is no manager to take the style back, so that Init, End, the
// destructor and RehacerIcono can call it in any order and a second call does nothing.
void CBotonGrupoSeleccion::SoltarIcono() {
    if (estiloIcono == nullptr) return;
    if (CGestorRecursosGUI* gestor = DarGestor()) gestor->LiberarEstilo(estiloIcono);
    estiloIcono = nullptr;
}

CInterfazJuego* CBotonGrupoSeleccion::DarInterfaz() const {
    return InterfazDeControl(this);
}

// Goes from the interface to its game mode and on to the world; a missing link gives an empty
// list. Ids that no longer lead to a troop are skipped, so the list may be shorter than the
// group's ids.
std::vector<CTropa*> CBotonGrupoSeleccion::Tropas() const {
    std::vector<CTropa*> tropas;
    const CInterfazJuego* interfaz = DarInterfaz();
    IModoJuegoInterfaz* modo = interfaz != nullptr ? interfaz->DarModo() : nullptr;
    const CMundo* mundo = modo != nullptr ? modo->DarMundoJuego() : nullptr;
    if (mundo == nullptr) return tropas;
    for (int32_t id : interfaz->DarGrupo(grupo)) {
        if (CTropa* tropa = TropaDeEnte(ResolverId(mundo, id))) tropas.push_back(tropa);
    }
    return tropas;
}

// The first live troop stands for a hero group, so when the first id is gone the next one takes
// its place.
int32_t CBotonGrupoSeleccion::ValorEvento() const {
    if (grupo < kPrimerGrupoHeroe) return -1;
    const std::vector<CTropa*> tropas = Tropas();
    return tropas.empty() ? -1 : tropas.front()->DarHandle();
}

// One troop type gives its own small icon; several give the mixed one; an empty group none.
void CBotonGrupoSeleccion::RehacerIcono(const std::vector<CTropa*>& tropas) {
    // Cleared ahead of the early return, so that an emptied group does not ask for a new icon at
    // every update.
    cambiado = atacado = false;
    SoltarIcono();
    CGestorRecursosGUI* gestor = DarGestor();
    if (gestor == nullptr || tropas.empty()) return;
    const void* tipo = tropas.front()->DarDefinicion();
    // Types are compared by address: two troops are of one type when they share the same
    // definition object.
    const bool mixto = std::any_of(tropas.begin(), tropas.end(),
                                   [tipo](const CTropa* t) { return t->DarDefinicion() != tipo; });
    const auto* definicion = static_cast<const TDefUnidad*>(tipo);
    const char* nombre = mixto || definicion == nullptr
                             ? kEstiloMixto
                             : CPantallaInterfaz::DarNombreEstilo(
                                   CPantallaInterfaz::kPrimerEstiloIcono + definicion->idTexPInfo);
    // The style may be null; Dibujar then falls back to the plain button with its caption.
    estiloIcono = nombre != nullptr ? gestor->BuscarEstilo(nombre) : nullptr;
    celdaX = mixto ? kCeldaMixta : definicion->coordPInfo[0];
    celdaY = mixto ? kCeldaMixta : definicion->coordPInfo[1];
}

void CBotonGrupoSeleccion::ComprobarEstado(const std::vector<CTropa*>& tropas) {
    atacado = std::any_of(tropas.begin(), tropas.end(),
                          [](const CTropa* t) { return TropaAtacada(*t); });
    // std::all_of is true for an empty range, so an empty group has to be ruled out first.
    todosSeleccionados = !tropas.empty() &&
                         std::all_of(tropas.begin(), tropas.end(),
                                     [](const CTropa* t) { return t->EstaSeleccionada(); });
}

void CBotonGrupoSeleccion::Actualizar(float factorTick, float factorPaso) {
    CBotonGUI::Actualizar(factorTick, factorPaso);
    const CInterfazJuego* interfaz = DarInterfaz();
    if (interfaz == nullptr ||
        grupo >= CInterfazJuego::kNumGrupos + CInterfazJuego::kNumGruposHeroe) {
        return;
    }
    const std::vector<int32_t>& ids = interfaz->DarGrupo(grupo);
    // The order counts as well: the same ids in another order also remake the icon.
    if (ids != idsVistos) {
        idsVistos = ids;
        cambiado = true;
    }
    const std::vector<CTropa*> tropas = Tropas();
    if (cambiado) {
        RehacerIcono(tropas);
        // With the count at zero the check below runs in this same update, so a changed group does
        // not show its old state for up to 15 more.
        cuenta = 0;
    }
    if (--cuenta <= 0) {
        cuenta = kCuentaEstado;
        ComprobarEstado(tropas);
    }
    // Bit 7 of the milliseconds flips every 128, so the tint blinks with a period of 256: white at
    // 100, kColorAtacado at 200.
    const bool parpadeo = (DarServiciosShell()->DarTiempoFrame() & 0x80) != 0;
    if (atacado) {
        tinte = parpadeo ? kColorAtacado : kBlanco;
    } else {
        // The ids can stay listed when none of them leads to a live troop any more. The icon of
        // the last rebuild is then still held, and is drawn with tint 0.
        tinte = tropas.empty() ? 0 : kBlanco;
    }
}

// A cosine with a period of 256 ms, scaled to run between 0.75 and 0. Time 0 gives 0xFFBF6060 (255
// * 0.75 = 191, 128 * 0.75 = 96), time 64 gives 0xFF5F3030 and time 128 black.
uint32_t CBotonGrupoSeleccion::ColorPulso(uint32_t tiempo) {
    const double fase = double(tiempo % 256) * std::numbers::pi / 128.0;
    const double d = (std::cos(fase) + 1.0) * 0.375;
    const auto canal = [d](double maximo) { return uint32_t(d * maximo) & 0xFF; };
    return 0xFF000000u | (canal(255.0) << 16) | (canal(128.0) << 8) | canal(128.0);
}

void CBotonGrupoSeleccion::DibujarIcono(CRenderContext* contexto, const int32_t rect[4],
                                        uint32_t color) const {
    if (estiloIcono->TieneFlags(F_TEXFRAME)) {
        DibujarTextura(contexto, rect, color, estiloIcono->textura, 0, 0, 0, true, true);
        return;
    }
    // One texel per pixel, no wider than the cell.
    const int32_t celda[4] = {rect[0], rect[1], std::min(rect[2], estiloIcono->anchoBloque),
                              std::min(rect[3], estiloIcono->altoBloque)};
    // The cell number times the block size is the texel offset: with blocks of 32 by 32, cell (5,
    // 5) begins at (160, 160).
    DibujarTextura(contexto, celda, color, estiloIcono->textura, celdaX * estiloIcono->anchoBloque,
                   celdaY * estiloIcono->altoBloque, 0, false, true);
}

// A hero group adds its troop's column: black, with the units left in the hit points' colour.
void CBotonGrupoSeleccion::DibujarHeroe(CRenderContext* contexto, const int32_t rect[4]) const {
    const std::vector<CTropa*> tropas = Tropas();
    if (tropas.empty()) return;
    const CTropa& tropa = *tropas.front();
    const int32_t x0 = rect[0] + rect[2] - kAnchoColumnaHeroe;
    contexto->DibujarRectangulo(PuntoGUI(x0, rect[1]),
                                PuntoGUI(x0 + kAnchoColumnaHeroe, rect[1] + rect[3]), kNegro, true);
    // A formation size of 0 must not reach the division below.
    const int32_t completas = std::max(1, tropa.DarNumUnidadesFormacion());
    const float fraccion =
        std::clamp(float(tropa.DarUnidades().DarNumElementos()) / float(completas), 0.0f, 1.0f);
    // The bar grows from the bottom and keeps at least 2 pixels: in a button 40 high, 3 units of
    // 12 fill 10 pixels and no units still fill 2.
    const int32_t alto = std::max(2, int32_t(fraccion * float(rect[3])));
    contexto->DibujarRectangulo(PuntoGUI(x0, rect[1] + rect[3] - alto),
                                PuntoGUI(x0 + kAnchoColumnaHeroe, rect[1] + rect[3]),
                                CIconoTropa::ColorVida(tropa.DarProporcionVida()), true);
}

void CBotonGrupoSeleccion::Dibujar(CRenderContext* contexto, int32_t dx, int32_t dy) {
    if (!Inicializado() || TieneFlags(F_HIDDEN)) return;
    // A pushed button is drawn one pixel down and to the right.
    const int32_t hundido = DarEstado() == ST_PUSHED ? 1 : 0;
    const int32_t rect[4] = {x + dx + hundido, y + dy + hundido, w, h};
    if (estiloIcono != nullptr && estiloIcono->textura != nullptr) {
        DibujarIcono(contexto, rect, tinte);
        // The overlays are further drawings of the same icon in other colours, so they have to
        // come after the tinted one.
        if (todosSeleccionados) DibujarIcono(contexto, rect, kColorTodos);
        if (atacado) DibujarIcono(contexto, rect, ColorPulso(DarServiciosShell()->DarTiempoFrame()));
    } else {
        CBotonGUI::Dibujar(contexto, dx, dy);
        if (atacado) {
            contexto->DibujarRectangulo(PuntoGUI(rect[0], rect[1]),
                                        PuntoGUI(rect[0] + w, rect[1] + h), kColorAtacado, true);
        }
    }
    // The strip takes the 4 pixels just below the button's rectangle.
    if (todosSeleccionados) {
        contexto->DibujarRectangulo(PuntoGUI(rect[0], rect[1] + h),
                                    PuntoGUI(rect[0] + w, rect[1] + h + kAltoTira), kColorTira, true);
    }
    if (grupo >= kPrimerGrupoHeroe) DibujarHeroe(contexto, rect);
}

// A press inside captures the mouse; the click is sent only if the release finds that capture and
// the pointer still inside, so dragging off the button cancels it.
bool CBotonGrupoSeleccion::BotonRaton(int32_t /*px*/, int32_t /*py*/, uint32_t pulsado,
                                      int32_t boton, bool dentro) {
    if (!EscuchaBoton(boton)) return RespuestaRaton(dentro);
    const bool habilitado = !TieneFlags(F_DISABLED);
    if ((pulsado & 1) != 0) {
        if (!dentro) return false;
        if (padre != nullptr) padre->CapturarRaton(this, true);
        if (habilitado) PonerEstado(ST_PUSHED);
        return RespuestaRaton(dentro);
    }
    // Read before the capture is let go, because the rest of the release depends on it.
    const bool capturado = TieneCaptura();
    if (capturado && padre != nullptr) padre->CapturarRaton(this, false);
    if (habilitado && capturado && dentro && padre != nullptr) {
        const int32_t tipo = boton == kBotonIzquierdo ? kEventoClicIzquierdo : kEventoClicDerecho;
        padre->NotificarEvento(TEventoGUI{this, tipo, ValorEvento()});
    }
    // The parent's handler has run by now and may have ended this button, whose state is then left
    // alone.
    if (Inicializado()) PonerEstado(ST_NORMAL);
    return RespuestaRaton(dentro) || capturado;
}

bool CBotonGrupoSeleccion::DobleClick(int32_t /*px*/, int32_t /*py*/, int32_t boton,
                                      bool dentro) {
    if (boton == kBotonIzquierdo && (dentro || TieneCaptura()) && padre != nullptr) {
        padre->NotificarEvento(TEventoGUI{this, kEventoDobleClicIzquierdo, ValorEvento()});
    }
    return RespuestaRaton(dentro);
}

void CBotonGrupoSeleccion::DibujarTooltip(int32_t px, int32_t py) {
    if (grupo >= kPrimerGrupoHeroe) {
        const std::vector<CTropa*> tropas = Tropas();
        const auto* tipo =
            tropas.empty() ? nullptr : static_cast<const TDefUnidad*>(tropas.front()->DarDefinicion());
        // Set at each call because another troop may lead the group by now; without a live troop
        // the text set last stays.
        if (tipo != nullptr) PonerTooltipTexto(::DarTexto(tipo->nombreTraducible));
    }
    CBotonGUI::DibujarTooltip(px, py);
}
