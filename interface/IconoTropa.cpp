/*
 * Draws and drives an icon made of one unit type's picture and a column for each entity added to
 * it. Entries keep only ids, which are resolved through the game's world at each use, and
 * Actualizar removes those that no longer resolve. Mouse movement records the hovered id, which
 * the highlight and the tooltip then read, while clicks go to the parent with the id under the
 * mouse. Icons with a key look up their queue entry in whatever the parent panel shows, which
 * feeds the progress bar and the training tooltip.
 */
#include "interface/IconoTropa.h"

#include <algorithm>
#include <cstdio>

#include "base/TablaTextos.h"
#include "defs/DefUnidad.h"
#include "gui/EstiloGUI.h"
#include "gui/VentanaGUI.h"
#include "gui/WidgetsGUI.h"
#include "interface/BotonOrden.h"
#include "interface/InterfazJuego.h"
#include "interface/ModoJuegoInterfaz.h"
#include "interface/PantallaInfo.h"
#include "interface/PantallaInterfaz.h"
#include "interface/PantallaJuego.h"
#include "interface/RefEnte.h"
#include "interface/ResolverEnte.h"
#include "interface/TextoFormato.h"
#include "render/draw/RenderContext.h"
#include "render/text/Fuente.h"
#include "structures/EstructuraEntrenamiento.h"
#include "troops/Tropa.h"
#include "world/Mundo.h"

namespace {

constexpr uint32_t kNegro = 0xFF000000;
constexpr uint32_t kBlanco = 0xFFFFFFFF;

void Rectangulo(CRenderContext* contexto, int32_t x, int32_t y, int32_t w, int32_t h,
                uint32_t color, bool relleno) {
    contexto->DibujarRectangulo(PuntoGUI(x, y), PuntoGUI(x + w, y + h), color, relleno);
}

}  // namespace

// Climbs from the control itself through its parents and stops at the first game screen. The
// result is null when the chain ends without one, so callers must test it.
CInterfazJuego* InterfazDeControl(const CControlGUI* control) {
    for (; control != nullptr; control = control->DarPadre()) {
        if (const auto* juego = dynamic_cast<const CPantallaJuego*>(control)) {
            return juego->DarInterfaz();
        }
    }
    return nullptr;
}

CIconoTropa::~CIconoTropa() {
    entradas.End();
}

int32_t CIconoTropa::Init(const TDefUnidad* nueva, CVentanaGUI* nuevoPadre, int32_t nuevoId,
                          const char* nuevoNombre, bool esContenido) {
    if (nueva == nullptr) return 1;
    static constexpr int32_t kRect[4] = {0, 0, kLado, kLado};
    TDescControlGUI desc;
    desc.padre = nuevoPadre;
    desc.rect = kRect;
    desc.nombre = nuevoNombre != nullptr ? nuevoNombre : "Icono";
    desc.id = nuevoId;
    desc.nombreEstilo =
        CPantallaInterfaz::DarNombreEstilo(CPantallaInterfaz::kPrimerEstiloIcono + nueva->idTexPInfo);
    desc.texX = nueva->coordPInfo[0];
    desc.texY = nueva->coordPInfo[1];
    // The vector starts only if the button did; End undoes whatever was started before the failure
    // is reported.
    if (CBotonGUI::Init(desc, kFlagsIcono, nullptr) != 0 ||
        entradas.Init(0, kPasoVectorDinamico) != 0) {
        End();
        return 1;
    }
    definicion = nueva;
    contenido = esContenido;
    // -1 stands for none in all four: no queue key, no tooltip shown, no entity hovered, no group
    // number.
    clave = enteTooltip = enteEncima = grupo = -1;
    encima = activo = false;
    return 0;
}

void CIconoTropa::End() {
    entradas.End();
    definicion = nullptr;
    CControlGUI::End();
}

int32_t CIconoTropa::AnyadirEntidad(int32_t id, int32_t tipo) {
    if (entradas.Insertar(TEntradaIcono{id, tipo}, -1) != 0) return 1;
    // The last column needs no gap after it, hence the -1: one entry gives 32 - 1 + 7 = 38 pixels,
    // two give 45.
    w = kLado - 1 + kPasoColumna * entradas.DarNumElementos();
    return 0;
}

// Each column owns 7 pixels, the gap at its right included. With two entries (w = 45), px 32 to 38
// give entry 0 and 39 to 44 entry 1. With acotar, px 0 to 31 give a negative offset that max
// raises to entry 0.
int32_t CIconoTropa::EntradaEnPunto(int32_t px, bool acotar) const {
    if (px < (acotar ? 0 : kLado) || px >= w) return -1;
    const int32_t indice = std::max(0, (px - kLado) / kPasoColumna);
    // An empty icon has no entry 0 either, so a clamped click on its picture still gives -1.
    return indice < entradas.DarNumElementos() ? indice : -1;
}

// Goes through the interface and its mode; null when either is absent or the control lies outside
// a game screen.
CMundo* CIconoTropa::DarMundo() const {
    const CInterfazJuego* interfaz = InterfazDeControl(this);
    IModoJuegoInterfaz* modo = interfaz != nullptr ? interfaz->DarModo() : nullptr;
    return modo != nullptr ? modo->DarMundoJuego() : nullptr;
}

// The index is not checked here, so it must be below the number of entries.
CTropa* CIconoTropa::TropaDeEntrada(int32_t i) const {
    return TropaDeEnte(ResolverId(DarMundo(), entradas[i].id));
}

bool CIconoTropa::MovimientoRaton(int32_t px, int32_t py, uint32_t botones, bool dentro) {
    // The base class handles the movement before its rollover flag is read below.
    CBotonGUI::MovimientoRaton(px, py, botones, dentro);
    encima = TieneFlags(F_ROLLOVER);
    // Not clamped: over the picture no entry counts as hovered, so nothing is highlighted.
    const int32_t indice = encima ? EntradaEnPunto(px - x, false) : -1;
    enteEncima = indice >= 0 ? entradas[indice].id : -1;
    ResaltarEncima();
    return RespuestaRaton(dentro);
}

// Called on mouse movement and again at each Actualizar, so the highlight is renewed while the
// mouse rests. The id is resolved each time, as the entity may have gone since the mouse moved.
void CIconoTropa::ResaltarEncima() const {
    if (enteEncima == -1) return;
    if (CTropa* tropa = TropaDeEnte(ResolverId(DarMundo(), enteEncima))) tropa->Resaltar(false);
}

// With the right button a single-entry icon takes a click on its picture as one on its entry.
int32_t CIconoTropa::EntradaBajoRaton(int32_t px, int32_t boton) const {
    // With two or more entries the picture singles out none of them, so the click carries -1.
    const bool acotar = boton == kBotonDerecho && entradas.DarNumElementos() == 1;
    const int32_t indice = EntradaEnPunto(px - x, acotar);
    return indice >= 0 ? entradas[indice].id : -1;
}

// The value is the id of the entity under the mouse, or -1; without a parent the event is dropped.
void CIconoTropa::Notificar(int32_t tipo, int32_t valor) {
    if (padre != nullptr) padre->NotificarEvento(TEventoGUI{this, tipo, valor});
}

bool CIconoTropa::BotonRaton(int32_t px, int32_t /*py*/, uint32_t pulsado, int32_t boton,
                             bool dentro) {
    if (boton != kBotonIzquierdo && boton != kBotonDerecho) return RespuestaRaton(dentro);
    // Read before the capture is released below, as it decides whether a release outside the icon
    // still reports.
    const bool capturado = TieneCaptura();
    // A press only captures the mouse; the click is reported on release.
    if ((pulsado & 1) != 0) {
        if (dentro && padre != nullptr) padre->CapturarRaton(this, true);
        return RespuestaRaton(dentro);
    }
    if (capturado && padre != nullptr) padre->CapturarRaton(this, false);
    // A captured release outside reports too, with -1 when no column lies at that x.
    if (dentro || capturado) {
        Notificar(boton == kBotonIzquierdo ? kEventoClicIzquierdo : kEventoClicDerecho,
                  EntradaBajoRaton(px, boton));
    }
    return RespuestaRaton(dentro);
}

bool CIconoTropa::DobleClick(int32_t px, int32_t /*py*/, int32_t boton, bool dentro) {
    // Unlike a single click, a double click counts only inside the icon, whatever the capture.
    if (dentro && (boton == kBotonIzquierdo || boton == kBotonDerecho)) {
        Notificar(boton == kBotonIzquierdo ? kEventoDobleClicIzquierdo : kEventoDobleClicDerecho,
                  EntradaBajoRaton(px, boton));
    }
    return RespuestaRaton(dentro);
}

// A dead entry goes: the last one takes its place and the icon narrows.
void CIconoTropa::Actualizar(float factorTick, float factorPaso) {
    CBotonGUI::Actualizar(factorTick, factorPaso);
    const CMundo* mundo = DarMundo();
    if (mundo != nullptr) {
        // Running backwards makes the swap work: the entry moved into slot i has already been
        // checked. With A, B, C and B gone, C passes first, then takes slot 1, slot 2 is removed
        // and A is checked last. The order of the entries may change.
        for (int32_t i = entradas.DarNumElementos() - 1; i >= 0; i--) {
            if (ResolverId(mundo, entradas[i].id) != nullptr) continue;
            // Clears the hover as well, so neither the highlight nor the tooltip goes on using the
            // lost id.
            if (enteEncima == entradas[i].id) enteEncima = -1;
            const int32_t ultima = entradas.DarNumElementos() - 1;
            entradas[i] = entradas[ultima];
            static_cast<void>(entradas.QuitarEn(ultima));
        }
        const int32_t numero = entradas.DarNumElementos();
        // With no entries the formula would give 31, one pixel less than the picture, so that case
        // has its own width.
        w = numero > 0 ? kLado - 1 + kPasoColumna * numero : kLado;
    }
    ResaltarEncima();
}

// Red stays full in the lower half while green grows; green stays full in the upper half while red
// fades. A fraction of 0.25 gives 0xFFFF7F00, 0.5 gives 0xFFFFFF00 and 0.75 gives 0xFF7FFF00.
uint32_t CIconoTropa::ColorVida(float fraccion) {
    const float f = std::clamp(fraccion, 0.0f, 1.0f);
    const auto canal = [](float v) { return uint32_t(std::clamp(v, 0.0f, 1.0f) * 255.0f); };
    const uint32_t rojo = f <= 0.5f ? 255u : canal(2.0f - 2.0f * f);
    const uint32_t verde = f <= 0.5f ? canal(2.0f * f) : 255u;
    return 0xFF000000 | rojo << 16 | verde << 8;
}

// Black over the full height; the units left rise from pixel 19 (at least 2 pixels) in the colour
// of the hit points; the stamina falls from pixel 20.
void CIconoTropa::DibujarColumna(CRenderContext* contexto, int32_t x0, int32_t y0,
                                 const CTropa& tropa) const {
    Rectangulo(contexto, x0, y0, kAnchoColumna, h, kNegro, true);
    // At least 1, so a formation size of zero cannot reach the division; the maximum stamina below
    // is treated alike.
    const int32_t completas = std::max(1, tropa.DarNumUnidadesFormacion());
    const float unidades = float(tropa.DarUnidades().DarNumElementos()) / float(completas);
    // With 5 of 10 units the bar is 10 pixels high and starts at y0 + 10.
    const int32_t alto = std::max(2, int32_t(std::clamp(unidades, 0.0f, 1.0f) * kAltoVida));
    Rectangulo(contexto, x0, y0 + kAltoVida - alto, kAnchoColumna, alto,
               ColorVida(tropa.DarProporcionVida()), true);
    const int32_t manaMaximo = std::max(1, tropa.DarManaMaximo());
    const float mana = std::clamp(float(tropa.DarMana()) / float(manaMaximo), 0.0f, 1.0f);
    // The stamina has the h - 20 pixels under the units: 12 on a 32 pixel icon, so half the
    // stamina takes 6.
    Rectangulo(contexto, x0, y0 + kAltoVida, kAnchoColumna, int32_t(mana * float(h - kAltoVida)),
               kColorMana, true);
    // Highlighted troops get a white outline that starts one pixel outside the column.
    if ((tropa.DarMarcas() & kMarcaResaltadaTick) != 0) {
        Rectangulo(contexto, x0 - 1, y0 - 1, kPasoColumna, h + 2, kBlanco, false);
    }
}

void CIconoTropa::DibujarNumeroGrupo(CRenderContext* contexto, int32_t x0, int32_t y0) const {
    // Only one digit is drawn, so groups outside 0 to 9, with -1 for none, show nothing.
    if (grupo < 0 || grupo > 9 || estilo == nullptr || estilo->fuente == nullptr) return;
    char texto[4];
    std::snprintf(texto, sizeof texto, "%d", int(grupo));
    const TEstiloTexto blanco;  // white over a black shadow
    estilo->fuente->DibujarTexto(x0 + 27, y0 + 25, blanco, contexto, texto);
}

void CIconoTropa::Dibujar(CRenderContext* contexto, int32_t dx, int32_t dy) {
    if (!Inicializado() || TieneFlags(F_HIDDEN) || estilo == nullptr) return;
    const int32_t x0 = x + dx, y0 = y + dy;
    // The picture keeps its 32 pixel square; w also covers the columns and would stretch it.
    const int32_t imagen[4] = {x0, y0, kLado, kLado};
    const uint32_t tinte = ColorEstado();
    if (estilo->TieneFlags(F_TEXFRAME)) {
        DibujarMarco(contexto, imagen, tinte, 0, 0, estilo->padX, estilo->padY, 0);
    } else {
        DibujarTexturaEstilo(contexto, imagen, tinte, texX * estilo->anchoBloque,
                             texY * estilo->altoBloque, 0);
    }
    // Only a troop, or a soldier that belongs to one, has a column to show.
    for (int32_t i = 0; i < entradas.DarNumElementos(); i++) {
        if (const CTropa* tropa = TropaDeEntrada(i)) {
            DibujarColumna(contexto, x0 + kLado + kPasoColumna * i, y0, *tropa);
        }
    }
    if (const TEntradaEntrenamiento* entrada = DarEntradaEntrenamiento()) {
        DibujarProgreso(contexto, x0, y0, *entrada);
    }
    // The pressed look and the group number come last, so that they lie over the picture and the
    // progress bar.
    if (activo) DibujarPulsado(contexto, dx, dy);
    DibujarNumeroGrupo(contexto, x0, y0);
}

// A selection icon's tooltip names the troop under the mouse, and lifts the icon over its
// neighbours while it shows.
void CIconoTropa::DibujarTooltip(int32_t px, int32_t py) {
    if (contenido) {
        DibujarTooltipEntrenamiento(px, py);
        return;
    }
    // The point is tested again because the hovered id dates from the last mouse movement, and
    // columns may have moved or gone since.
    const int32_t indice = enteEncima == -1 ? -1 : EntradaEnPunto(px - x, false);
    if (indice < 0) {
        QuitarTooltipPuesto();
        enteTooltip = -1;
        return;
    }
    if (auto* info = dynamic_cast<CPantallaInfo*>(padre)) info->PedirIconoEncima(this);
    const CTropa* tropa = TropaDeEntrada(indice);
    // An entry that leads to no troop falls back to the icon's own unit type.
    const auto* tipo = tropa != nullptr ? static_cast<const TDefUnidad*>(tropa->DarDefinicion())
                                        : definicion;
    // The text is set only when the hovered entity changes, not at each draw.
    if (enteTooltip != entradas[indice].id) {
        enteTooltip = entradas[indice].id;
        PonerTooltipTexto(::DarTexto(tipo->nombreTraducible));
    }
    CBotonGUI::DibujarTooltip(px, py);
}

// --- training and reinforcement entries ---

const CEstructuraEntrenamiento* CIconoTropa::EstructuraMostrada() const {
    const auto* info = dynamic_cast<const CPantallaInfo*>(padre);
    if (info == nullptr || info->DarTipoMostrado() != REF_ESTRUCTURA) return nullptr;
    const CEstructura* estructura =
        ResolverEstructura(DarMundo(), TRefEnte{info->DarEnteMostrado(), REF_ESTRUCTURA});
    return dynamic_cast<const CEstructuraEntrenamiento*>(estructura);
}

TEntradaEntrenamiento* CIconoTropa::DarEntradaEntrenamiento() const {
    if (clave == -1) return nullptr;
    const CEstructuraEntrenamiento* estructura = EstructuraMostrada();
    // Without this state bit the key is not looked up in the structure at all.
    if (estructura == nullptr || (estructura->DarEstado() & kEstadoEstructuraEntrena) == 0) {
        return nullptr;
    }
    return estructura->DarEntrada(clave);
}

TEntradaColaTropa* CIconoTropa::DarEntradaRefuerzo() const {
    const auto* info = dynamic_cast<const CPantallaInfo*>(padre);
    if (clave == -1 || info == nullptr || info->DarTipoMostrado() != REF_TROPA) return nullptr;
    const CTropa* tropa = ResolverTropa(DarMundo(), TRefEnte{info->DarEnteMostrado(), REF_TROPA});
    return tropa != nullptr ? tropa->DarEntradaCola(clave) : nullptr;
}

void CIconoTropa::DibujarProgreso(CRenderContext* contexto, int32_t x0, int32_t y0,
                                  const TEntradaEntrenamiento& entrada) const {
    const int32_t xp = x0 + kXProgreso;
    Rectangulo(contexto, xp, y0, kAnchoProgreso, h, kNegro, true);
    // Nothing wanted leaves the column black and avoids a division by zero.
    if (entrada.deseados <= 0) return;
    Rectangulo(contexto, xp, y0, kAnchoProgreso, h, kColorPorEntrenar, true);
    const float hecho = std::clamp(float(entrada.entrenados) / float(entrada.deseados), 0.0f, 1.0f);
    // With 3 of 4 trained on a 32 pixel icon, the lower 24 pixels turn cyan and the upper 8 stay
    // red.
    const int32_t alto = int32_t(hecho * float(h));
    Rectangulo(contexto, xp, y0 + h - alto, kAnchoProgreso, alto, kColorEntrenado, true);
}

std::u16string CIconoTropa::TextoEntrenamiento(const CEstructuraEntrenamiento& estructura,
                                               const TEntradaEntrenamiento& entrada) {
    const TDefUnidad* tipo = entrada.tipo;
    if (tipo == nullptr) return std::u16string();
    // The cost shown covers only the units still to train: 2 of 5 done at a cost of 10 each gives
    // 30.
    const int32_t faltan = entrada.deseados - entrada.entrenados;
    std::u16string texto = FormatearTextoAncho(
        ::DarTexto("LTEXT_TOOLTIP_ENTRENAMIENTO_INFO"),
        {std::u16string(::DarTexto(tipo->nombreTraducible)), entrada.entrenados, entrada.deseados,
         int32_t(tipo->costeEntrenamiento) * faltan, estructura.DarHabitantes(),
         estructura.DarMaxHabitantes()});
    if (tipo->puntosHonor > 0) {
        const std::u16string honor = FormatearTextoAncho(
            ::DarTexto("LTEXT_TOOLTIP_ENTRENAMIENTO_HONOR"), {tipo->puntosHonor});
        texto += estructura.TieneHonor(tipo) ? u"\n" + honor : u"\n\bff00" + honor;
    }
    int32_t codigo = RECHAZO_SIN_RECHAZO;
    // The refusal reason is added only when the entry's state comes back false; the buffer starts
    // zeroed, so it reads as empty text if nothing is written to it.
    if (!estructura.DarEstadoEntrada(entrada, &codigo)) {
        char16_t razon[256] = {};
        CEstructuraEntrenamiento::DarTextoRechazo(codigo, razon, 256);
        texto += u"\n\bf00";
        texto += razon;
    }
    return texto;
}

// Only a content icon of a training structure's queue has a tooltip: its entry's training.
void CIconoTropa::DibujarTooltipEntrenamiento(int32_t px, int32_t py) {
    const CEstructuraEntrenamiento* estructura = EstructuraMostrada();
    const TEntradaEntrenamiento* entrada = DarEntradaEntrenamiento();
    if (estructura == nullptr || entrada == nullptr) return;
    const std::u16string texto = TextoEntrenamiento(*estructura, *entrada);
    // The text is rebuilt at each draw because its counts change, but the tooltip is set again
    // only when the text differs.
    if (texto != textoEntrenamiento) {
        textoEntrenamiento = texto;
        // The member is passed rather than the local, so the characters outlive this call.
        PonerTooltipTexto(textoEntrenamiento.c_str());
    }
    CBotonGUI::DibujarTooltip(px, py);
}
