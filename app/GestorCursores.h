#pragma once
// The mouse cursor and the one tooltip beside it, in the menus and in games. Cursor sets are
// keyword files of *CURSOR blocks naming a picture, a cursor name and a hot spot; the menus and
// the interface select cursors by name. A cursor is shown either by the system, made from its
// picture (hardware cursor), or drawn as a sprite after the frame (software cursor).
//
//     *CURSOR { *NOMBRE "FLECHA_MENU" *FICHERO "Flecha.tga" *HOTSPOT 0 0 }
//
// *FICHERO and *MONOCROMO name pictures of the folder "Cursores".
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "frontend/IGestorCursores.h"

class CCacheTexturas;
class CCursoresHardware;
class CFuente;
class CLectorDatos;
class CRenderContext;

// Option flags.
constexpr int32_t kCursorHardware = 0x1;
constexpr int32_t kCursorMonocromo = 0x2;

constexpr int32_t kNumNombresCursor = 42;
constexpr int kLongFicheroCursor = 256;

// The table's own string of a cursor name, matched without regard to case; null for a name
// outside the table. Cursors are compared by the identity of these strings.
const char* NombreCanonicoCursor(const char* nombre);
// The table's name at an index (0 to kNumNombresCursor - 1).
const char* NombreCursor(int32_t indice);

// One cursor of a set.
struct TCursor {
    char fichero[kLongFicheroCursor] = "";
    char ficheroMonocromo[kLongFicheroCursor] = "";
    const char* nombre = nullptr;  // canonical; null for a name outside the table
    int32_t hotspotX = 0;
    int32_t hotspotY = 0;
};

// Where a tooltip goes: its box, and the pen of its text.
struct TColocacionTooltip {
    int32_t cajaX0 = 0, cajaY0 = 0, cajaX1 = 0, cajaY1 = 0;
    int32_t marcoX0 = 0, marcoY0 = 0, marcoX1 = 0, marcoY1 = 0;
    int32_t textoX = 0, textoY = 0;
};

// The tooltip of a text measured at the origin (left l, top t, width w, height h) anchored at
// (x, y) on a screen of that size: its lower right corner sits at the anchor, moved only as far as
// needed to stay on the screen.
TColocacionTooltip ColocarTooltip(int32_t x, int32_t y, int32_t l, int32_t t, int32_t w,
                                  int32_t h, int32_t anchoPantalla, int32_t altoPantalla);

class CGestorCursores final : public IGestorCursores {
public:
    // Ticks a GUI tooltip lives by default.
    static constexpr int32_t kVidaTooltipGUI = 15;

    CGestorCursores();
    ~CGestorCursores() override;
    CGestorCursores(const CGestorCursores&) = delete;
    CGestorCursores& operator=(const CGestorCursores&) = delete;

    // Ends the manager, then starts it empty with the option flags, following the mouse. 0.
    [[nodiscard]] int32_t Init(int32_t flags);
    // Removes the tooltip, destroys both cursor objects and every cursor.
    void End();
    bool EstaIniciado() const { return iniciado; }

    // IGestorCursores.
    void PonerFlags(int32_t nuevosFlags) override { flags = nuevosFlags; }
    [[nodiscard]] int32_t PonerImagenCursor(CLectorImagenes* fuente) override;
    void CargarFichero(const char* nombre) override;
    void PonerCursor(const char* nombre) override;
    void Dibujar(CRenderContext* contexto) override;
    void PonerOculto(bool valor) override { oculto = valor; }
    bool EstaOculto() const override { return oculto; }
    void PonerSeguirRaton(bool valor) override { sigueRaton = valor; }

    // Whether the main loop hands the manager the mouse position.
    bool SigueRaton() const { return iniciado && sigueRaton; }
    void PonerPosicion(int32_t nuevaX, int32_t nuevaY) {
        x = nuevaX;
        y = nuevaY;
    }
    // Moves the cursor, kept inside the drawable area.
    void MoverX(int32_t delta);
    void MoverY(int32_t delta);
    int32_t DarX() const { return x; }
    int32_t DarY() const { return y; }
    // Where the software cursor's picture starts: its hot spot goes where the mouse is.
    void DarEsquinaCursor(int32_t* ex, int32_t* ey) const;
    int32_t DarFlags() const { return flags; }

    // Shows a copy of the text with its corner at (x, y), replacing the shown one; its id.
    int32_t PonerTooltip(const char16_t* texto, int32_t anclaX, int32_t anclaY,
                         uint32_t colorCaja, uint32_t colorMarco, uint32_t colorTexto);
    // Removes the tooltip of that id (-1: any): 0. Another id is returned unchanged.
    int32_t QuitarTooltip(int32_t id);
    // Replaces the text and colours of the tooltip of that id.
    void CambiarTooltip(int32_t id, const char16_t* texto, uint32_t colorCaja, uint32_t colorMarco,
                        uint32_t colorTexto);
    void PonerPosicionTooltip(int32_t anclaX, int32_t anclaY);
    void PonerFuenteTooltip(CFuente* fuente) { fuenteTooltip = fuente; }
    // The tooltip goes by itself after that many logic steps.
    void PonerVidaTooltip(int32_t pasos);
    // One logic step of a timed tooltip.
    void ContarTooltip();
    // The size of the text in the tooltip font; nothing without a font.
    void MedirTexto(const char16_t* texto, int32_t* ancho, int32_t* alto) const;
    int32_t DarIdTooltip() const { return idTooltip; }
    const char16_t* DarTextoTooltip() const { return tooltip.c_str(); }
    bool HayTooltip() const { return !tooltip.empty(); }

    // The current cursor (null: none) and the picture it shows.
    const TCursor* DarCursorActual() const { return actual; }
    const char* DarImagenActual() const { return imagenActual; }
    int32_t DarNumCursores() const { return int32_t(cursores.size()); }
    const TCursor* DarCursor(int32_t indice) const { return cursores[size_t(indice)].get(); }
    CCacheTexturas* DarCursorSoftware() const { return software.get(); }
    CCursoresHardware* DarCursorHardware() const { return hardware.get(); }

private:
    [[nodiscard]] int32_t IniciarHardware();
    [[nodiscard]] int32_t IniciarSoftware();
    void DestruirObjetos();
    void LeerCursor(CLectorDatos& lector);
    const TCursor* BuscarCursor(const char* nombre) const;
    void DibujarTooltip(CRenderContext* contexto) const;
    void DibujarHardware();
    void DibujarSoftware(CRenderContext* contexto);

    bool iniciado = false;
    bool sigueRaton = false;
    int32_t x = 0;
    int32_t y = 0;
    std::unique_ptr<CCacheTexturas> software;
    std::unique_ptr<CCursoresHardware> hardware;
    std::u16string tooltip;
    CFuente* fuenteTooltip = nullptr;
    int32_t anclaTooltipX = 0;
    int32_t anclaTooltipY = 0;
    int32_t idTooltip = 0;
    uint32_t colorCaja = 0;
    uint32_t colorMarco = 0;
    uint32_t colorTexto = 0;
    int32_t flags = 0;
    const TCursor* actual = nullptr;
    char imagenActual[kLongFicheroCursor] = "";
    bool oculto = false;
    bool tooltipTemporizado = false;
    int32_t pasosTooltip = 0;
    CLectorImagenes* fuenteImagenes = nullptr;
    std::vector<std::unique_ptr<TCursor>> cursores;
};

CGestorCursores* DarGestorCursores();
