/*
 * Keeps the cursors read from keyword files, the one selected by name and a single tooltip, and
 * draws them each frame. Init empties the manager, so it comes before any loading; CargarFichero
 * then fills the set, PonerImagenCursor prepares the hardware or software cursor the flags ask
 * for, and PonerCursor chooses the picture that Dibujar shows. Names become the table's own
 * strings both on loading and on selection, which lets a pointer comparison find them. The tooltip
 * is tracked by an id that tells its owner's calls from outdated ones.
 */
#include "app/GestorCursores.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "app/ServiciosPantalla.h"
#include "app/Ventana.h"
#include "base/LectorDatos.h"
#include "base/Texto.h"
#include "render/cursor/CursoresHardware.h"
#include "render/device/DisplayDevice.h"
#include "render/device/RenderDevice.h"
#include "render/device/Textura.h"
#include "render/draw/RenderContext.h"
#include "render/text/Fuente.h"
#include "render/textures/CacheTexturas.h"

namespace {

// The position of a name is its index for NombreCursor. The size comes from kNumNombresCursor, so
// a new name needs that constant raised too; raising the constant alone would leave null entries
// for the name search to compare.
constexpr const char* kNombres[kNumNombresCursor] = {
    "ICONO_DEFECTO", "NORMAL", "MONIGOTE", "PROHIBIDO", "MOVER", "ATACAR", "UNIR",
    "DESMANTELAR", "ORIENTAR", "CORRER", "PROTEGER", "PATRULLAR", "AVISO", "REPARAR", "KILL",
    "EJECUTAR_HABILIDAD", "ATACAR_TORRE", "ASALTAR_TORRE", "ENTRAR_TORRE_ASALTO", "FLECHA_MENU",
    "CURAR", "BUILD_GARRISON", "NORMAL_BOSQUE", "ATACAR_BOSQUE", "MOVER_BOSQUE",
    "PATRULLAR_BOSQUE", "NORMAL_PRADERA", "ATACAR_PRADERA", "MOVER_PRADERA",
    "PATRULLAR_PRADERA", "NORMAL_ORILLA", "ATACAR_ORILLA", "MOVER_ORILLA", "PATRULLAR_ORILLA",
    "ATACAR_PREDICADO", "ATACAR_BOSQUE_PREDICADO", "ATACAR_PRADERA_PREDICADO",
    "ATACAR_ORILLA_PREDICADO", "PROTEGER_PREDICADO", "REPARAR_PREDICADO", "CONSTRUIR_PUENTE",
    "ENTRAR_PUEBLO",
};

enum TPalabraCursor : int32_t {
    CUR_CURSOR = 0,
    CUR_FICHERO = 1,
    CUR_NOMBRE = 2,
    CUR_HOTSPOT = 3,
    CUR_MONOCROMO = 4,
};

// Keywords come in two levels: the file itself is searched for *CURSOR only, and the reader of
// each block knows the words inside it.
constexpr TPalabraClave kPalabrasFichero[] = {{CUR_CURSOR, "*CURSOR"}};
constexpr TPalabraClave kPalabrasCursor[] = {
    {CUR_FICHERO, "*FICHERO"},
    {CUR_NOMBRE, "*NOMBRE"},
    {CUR_HOTSPOT, "*HOTSPOT"},
    {CUR_MONOCROMO, "*MONOCROMO"},
};

constexpr const char* kCarpetaCursores = "Cursores\\";
// Room of a picture name read from a file: "Cursores\" and the name must fit the record's field.
constexpr int kLongValor = 256;
// Margin of the tooltip's box around its text, in pixels.
constexpr int32_t kMargenTooltip = 4;
constexpr uint32_t kBlancoOpaco = 0xFFFFFFFF;
constexpr uint32_t kNegroOpaco = 0xFF000000;
// Cursor pictures are drawn pixel for pixel, blended by their alpha.
constexpr int32_t kEstadoCursor = int32_t(kEstadoFiltroPunto | kEstadoTextura | kEstadoAlfa);

// A picture of the cursor folder, cut to the record's field.
void LeerFicheroCursor(CLectorDatos& lector, char (&destino)[kLongFicheroCursor]) {
    // The precision below leaves room for the folder and the terminator: 256 - 1 - 9 lets through
    // at most 246 characters of the name.
    char valor[kLongValor];
    lector.LeerToken(valor, sizeof(valor), false);
    std::snprintf(destino, sizeof(destino), "%s%.*s", kCarpetaCursores,
                  int(sizeof(destino) - 1 - std::char_traits<char>::length(kCarpetaCursores)),
                  valor);
}

// Where the tooltip goes along one axis: the box's start and the shift of the anchor.
void ColocarEje(int32_t ancla, int32_t inicioTexto, int32_t tamano, int32_t pantalla,
                int32_t& inicio, int32_t& desplazamiento) {
    // With a text of size 40 starting at 0 and a screen of 800, an anchor at 100 puts the start at
    // 56 with no shift. An anchor at 30 would give -14, so the start becomes 0 and the shift 14.
    // An anchor at 799 passes the far edge by 3, so the start goes from 755 to 752 and the shift
    // is -3. The near edge is tested first, so a box too large for the screen keeps its beginning
    // visible.
    inicio = ancla - inicioTexto - tamano - kMargenTooltip;
    desplazamiento = 0;
    if (inicio < 0) {
        desplazamiento = -inicio;
        inicio = 0;
    } else if (ancla + kMargenTooltip > pantalla) {
        desplazamiento = pantalla - kMargenTooltip - ancla;
        inicio += desplazamiento;
    }
}

}  // namespace

const char* NombreCanonicoCursor(const char* nombre) {
    if (nombre == nullptr) {
        return nullptr;
    }
    for (const char* canonico : kNombres) {
        if (CompararSinMayusculas(canonico, nombre) == 0) {
            return canonico;
        }
    }
    return nullptr;
}

const char* NombreCursor(int32_t indice) {
    return indice >= 0 && indice < kNumNombresCursor ? kNombres[indice] : nullptr;
}

TColocacionTooltip ColocarTooltip(int32_t x, int32_t y, int32_t l, int32_t t, int32_t w,
                                  int32_t h, int32_t anchoPantalla, int32_t altoPantalla) {
    TColocacionTooltip c;
    int32_t sx = 0, sy = 0;
    ColocarEje(x, l, w, anchoPantalla, c.cajaX0, sx);
    // The vertical axis passes 0 as the start of the text, so the top offset t does not enlarge
    // the box; it is taken off the pen position alone.
    ColocarEje(y, 0, h, altoPantalla, c.cajaY0, sy);
    c.cajaX1 = x + sx + kMargenTooltip;
    c.cajaY1 = y + sy + kMargenTooltip;
    // The frame lies inside the box. With x 100, l 0, w 40 and no shift, the box spans 56 to 104,
    // the frame 57 to 102, and the pen starts at 60.
    c.marcoX0 = x - l - w + sx - (kMargenTooltip - 1);
    c.marcoY0 = y - h + sy - (kMargenTooltip - 1);
    c.marcoX1 = x + sx + (kMargenTooltip - 2);
    c.marcoY1 = y + sy + (kMargenTooltip - 2);
    c.textoX = x + sx - l - w;
    c.textoY = y + sy - t - h;
    return c;
}

CGestorCursores::CGestorCursores() = default;

CGestorCursores::~CGestorCursores() {
    End();
}

int32_t CGestorCursores::Init(int32_t nuevosFlags) {
    // End returns at once when the manager was not started, so the fields are also reset here. The
    // tooltip id is deliberately absent from the reset: starting again from 0 would make ids
    // handed out earlier valid again.
    End();
    cursores.clear();
    flags = nuevosFlags;
    sigueRaton = true;
    x = 0;
    y = 0;
    fuenteImagenes = nullptr;
    actual = nullptr;
    imagenActual[0] = '\0';
    tooltip.clear();
    fuenteTooltip = nullptr;
    oculto = false;
    tooltipTemporizado = false;
    iniciado = true;
    return 0;
}

void CGestorCursores::End() {
    if (!iniciado) {
        return;
    }
    static_cast<void>(QuitarTooltip(-1));
    DestruirObjetos();
    // The current cursor points into the set, so it is dropped before the set is cleared.
    actual = nullptr;
    imagenActual[0] = '\0';
    cursores.clear();
    iniciado = false;
}

void CGestorCursores::DestruirObjetos() {
    software.reset();
    hardware.reset();
}

// Creates the cursor object that matches the flags as they are now; PonerFlags only stores them,
// so a change of kind needs another call here. The image source is kept as a plain pointer and
// stays the caller's. Null takes down both kinds of cursor.
int32_t CGestorCursores::PonerImagenCursor(CLectorImagenes* fuente) {
    fuenteImagenes = fuente;
    if (fuente == nullptr) {
        DestruirObjetos();
        DarVentana()->PonerCursorHardwareVisible(false);
        return 0;
    }
    return (flags & kCursorHardware) != 0 ? IniciarHardware() : IniciarSoftware();
}

int32_t CGestorCursores::IniciarHardware() {
    // An existing object is kept and initialised again, so this can be repeated after a change of
    // display or image source.
    if (!hardware) {
        hardware = std::make_unique<CCursoresHardware>();
    }
    // The system hides any cursor over a client area that hides its own: the window shows it.
    DarVentana()->PonerCursorHardwareVisible(true);
    const CDisplayDevice* display = DarVentana()->DarDisplayDevice();
    if (display == nullptr || display->DarRenderDevice() == nullptr) {
        return 1;
    }
    return hardware->Init(fuenteImagenes, display->DarRenderDevice(), display->DarDirectDraw(),
                          DarServiciosPantalla(), (flags & kCursorMonocromo) != 0);
}

int32_t CGestorCursores::IniciarSoftware() {
    DarVentana()->PonerCursorHardwareVisible(false);
    if (!software) {
        software = std::make_unique<CCacheTexturas>();
    }
    const CDisplayDevice* display = DarVentana()->DarDisplayDevice();
    if (display == nullptr) {
        return 1;
    }
    return software->Init(fuenteImagenes, display->DarRenderDevice(), display->DarDirectDraw(),
                          0);
}

// Adds to the set without clearing it, so several files can be loaded one after another. When a
// name appears twice the first one read wins, because BuscarCursor stops at the first match. A
// file that cannot be opened leaves the set as it was.
void CGestorCursores::CargarFichero(const char* nombre) {
    CLectorDatos lector;
    if (lector.Abrir(nombre, false) != 0) {
        return;
    }
    if (lector.RegistrarPalabrasClave(kPalabrasFichero, int(std::size(kPalabrasFichero)))) {
        int32_t id = 0;
        while (lector.SiguientePalabraClave(&id)) {
            if (id == CUR_CURSOR) {
                LeerCursor(lector);
            }
        }
    }
    lector.Cerrar(false);
}

void CGestorCursores::LeerCursor(CLectorDatos& lector) {
    CLectorDatos bloque;
    if (bloque.AbrirBloque(&lector) != 0 ||
        !bloque.RegistrarPalabrasClave(kPalabrasCursor, int(std::size(kPalabrasCursor)))) {
        return;
    }
    auto cursor = std::make_unique<TCursor>();
    int32_t id = 0;
    while (bloque.SiguientePalabraClave(&id)) {
        char valor[kLongValor];
        switch (id) {
            case CUR_FICHERO:
                LeerFicheroCursor(bloque, cursor->fichero);
                break;
            case CUR_MONOCROMO:
                LeerFicheroCursor(bloque, cursor->ficheroMonocromo);
                break;
            case CUR_NOMBRE:
                bloque.LeerToken(valor, sizeof(valor), false);
                // The token lives in a local buffer, so the record keeps the table's string
                // instead, which lasts for the whole program. An unknown name gives null, and the
                // cursor still enters the set.
                cursor->nombre = NombreCanonicoCursor(valor);
                break;
            case CUR_HOTSPOT:
                bloque.LeerEntero(&cursor->hotspotX, 0);
                bloque.LeerEntero(&cursor->hotspotY, 0);
                break;
            default:
                break;
        }
    }
    bloque.Cerrar(true);
    // Without a monochrome picture the colour one serves for both. This waits until the whole
    // block is read because the keywords may come in either order.
    if (cursor->ficheroMonocromo[0] == '\0') {
        CopiarTextoCortado(cursor->ficheroMonocromo, sizeof(cursor->ficheroMonocromo),
                           cursor->fichero);
    }
    cursores.push_back(std::move(cursor));
}

const TCursor* CGestorCursores::BuscarCursor(const char* nombre) const {
    for (const auto& cursor : cursores) {
        // Compares addresses, not characters: the name must come from NombreCanonicoCursor. Null
        // matches the first cursor stored without a name.
        if (cursor->nombre == nombre) {
            return cursor.get();
        }
    }
    return nullptr;
}

void CGestorCursores::PonerCursor(const char* nombre) {
    // A name outside the table reaches no cursor; none reaches those read without a name.
    const char* canonico = NombreCanonicoCursor(nombre);
    actual = nombre == nullptr || canonico != nullptr ? BuscarCursor(canonico) : nullptr;
    if (actual == nullptr) {
        imagenActual[0] = '\0';
        return;
    }
    // The picture is chosen and copied now, so a later change of the monochrome flag shows only
    // after the next PonerCursor.
    CopiarTextoCortado(imagenActual, sizeof(imagenActual),
                       (flags & kCursorMonocromo) != 0 ? actual->ficheroMonocromo
                                                       : actual->fichero);
}

void CGestorCursores::Dibujar(CRenderContext* contexto) {
    // The tooltip goes first, so that a software cursor is drawn over it.
    DibujarTooltip(contexto);
    if (hardware && (flags & kCursorHardware) != 0) {
        DibujarHardware();
        return;
    }
    DibujarSoftware(contexto);
}

void CGestorCursores::DibujarHardware() {
    if (oculto) {
        hardware->PonerCursor(nullptr, nullptr, nullptr);
        return;
    }
    if (actual == nullptr) {
        return;
    }
    const TPuntoCaliente punto{actual->hotspotX, actual->hotspotY};
    hardware->PonerCursor(imagenActual, nullptr, &punto);
}

void CGestorCursores::DibujarSoftware(CRenderContext* contexto) {
    // A cache created while there was no display exists but is not initialised, which is why both
    // are tested.
    if (!software || !software->EstaIniciada() || oculto || contexto == nullptr) {
        return;
    }
    CTextura* textura = nullptr;
    // If the selected picture cannot be loaded, a second request without a name is tried; nothing
    // is drawn only when both fail.
    if (software->CargarTextura(imagenActual, true, false, &textura, true) != 0 &&
        software->CargarTextura(nullptr, true, false, &textura, true) != 0) {
        return;
    }
    int32_t ex = 0, ey = 0;
    DarEsquinaCursor(&ex, &ey);
    contexto->DibujarTextura(float(ex), float(ey), textura, kBlancoOpaco, kEstadoCursor);
}

// With the mouse at x 100 and a hot spot at 8, the picture starts at 92. Without a current cursor
// the hot spot counts as 0.
void CGestorCursores::DarEsquinaCursor(int32_t* ex, int32_t* ey) const {
    *ex = x - (actual != nullptr ? actual->hotspotX : 0);
    *ey = y - (actual != nullptr ? actual->hotspotY : 0);
}

void CGestorCursores::DibujarTooltip(CRenderContext* contexto) const {
    if (tooltip.empty() || fuenteTooltip == nullptr || contexto == nullptr) {
        return;
    }
    TEstiloTexto estilo;
    estilo.color = kBlancoOpaco;
    estilo.colorSombra = kNegroOpaco;
    int32_t l = 0, t = 0, w = 0, h = 0;
    // Measuring at the origin makes l and t pure offsets, as ColocarTooltip expects. It is done at
    // each draw, so a new text, font or anchor needs no other update.
    fuenteTooltip->MedirTextoW(0, 0, &l, &t, &w, &h, estilo, tooltip.c_str());
    const CVentana* ventana = DarVentana();
    const TColocacionTooltip c = ColocarTooltip(anclaTooltipX, anclaTooltipY, l, t, w, h,
                                                ventana->DarAncho(), ventana->DarAlto());
    contexto->DibujarRectangulo({float(c.cajaX0), float(c.cajaY0)},
                                {float(c.cajaX1), float(c.cajaY1)}, colorCaja, true);
    contexto->DibujarRectangulo({float(c.marcoX0), float(c.marcoY0)},
                                {float(c.marcoX1), float(c.marcoY1)}, colorMarco, false);
    estilo.color = colorTexto;
    estilo.colorSombra = 0;
    fuenteTooltip->DibujarTextoW(c.textoX, c.textoY, estilo, contexto, tooltip.c_str());
}

// Replacing a shown tooltip goes through QuitarTooltip, which raises the id (7 becomes 8) and
// drops the font. The font and the lifetime must therefore be set after this call, not before. An
// empty or null text counts as no tooltip, and the next call then reuses its id.
int32_t CGestorCursores::PonerTooltip(const char16_t* texto, int32_t anclaX, int32_t anclaY,
                                      uint32_t caja, uint32_t marco, uint32_t colorDelTexto) {
    if (!tooltip.empty()) {
        static_cast<void>(QuitarTooltip(idTooltip));
    }
    tooltip = texto != nullptr ? texto : u"";
    anclaTooltipX = anclaX;
    anclaTooltipY = anclaY;
    colorCaja = caja;
    colorMarco = marco;
    colorTexto = colorDelTexto;
    tooltipTemporizado = false;
    return idTooltip;
}

int32_t CGestorCursores::QuitarTooltip(int32_t id) {
    tooltipTemporizado = false;
    // The id only grows, so a stale one never removes a newer tooltip.
    if (id != idTooltip && id != -1) {
        return id;
    }
    tooltip.clear();
    fuenteTooltip = nullptr;
    ++idTooltip;
    return 0;
}

// Keeps the id, anchor, font and remaining lifetime. A null text empties the tooltip, which hides
// it while its id stays valid.
void CGestorCursores::CambiarTooltip(int32_t id, const char16_t* texto, uint32_t caja,
                                     uint32_t marco, uint32_t colorDelTexto) {
    if (id != idTooltip) {
        return;
    }
    tooltip = texto != nullptr ? texto : u"";
    colorCaja = caja;
    colorMarco = marco;
    colorTexto = colorDelTexto;
}

void CGestorCursores::PonerPosicionTooltip(int32_t anclaX, int32_t anclaY) {
    anclaTooltipX = anclaX;
    anclaTooltipY = anclaY;
}

void CGestorCursores::PonerVidaTooltip(int32_t pasos) {
    tooltipTemporizado = true;
    pasosTooltip = pasos;
}

void CGestorCursores::ContarTooltip() {
    // A lifetime of 15 removes the tooltip on the fifteenth call, and one of 0 or less on the
    // first. Passing -1 removes whichever tooltip is shown.
    if (tooltipTemporizado && --pasosTooltip <= 0) {
        static_cast<void>(QuitarTooltip(-1));
    }
}

void CGestorCursores::MedirTexto(const char16_t* texto, int32_t* ancho, int32_t* alto) const {
    // The outputs are left untouched in this case, so the caller should give them values
    // beforehand.
    if (fuenteTooltip == nullptr || texto == nullptr) {
        return;
    }
    fuenteTooltip->MedirTextoW(0, 0, nullptr, nullptr, ancho, alto, TEstiloTexto{}, texto);
}

void CGestorCursores::MoverX(int32_t delta) {
    // The upper limit is inclusive: a width of 800 allows x to reach 800. Raising a negative size
    // to 0 keeps the limits in the order std::clamp requires.
    x = std::clamp(x + delta, 0, std::max(DarVentana()->DarAncho(), 0));
}

void CGestorCursores::MoverY(int32_t delta) {
    y = std::clamp(y + delta, 0, std::max(DarVentana()->DarAlto(), 0));
}

CGestorCursores* DarGestorCursores() {
    // The one manager is built on the first call, and its destructor runs End when the program
    // exits.
    static CGestorCursores gestor;
    return &gestor;
}
