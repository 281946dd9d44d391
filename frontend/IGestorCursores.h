#pragma once
// What the menus (and the in-game interface) ask of the shell's cursor manager, which lies above
// them: the option flags, the source of cursor pictures, a cursor set file, the cursor by name,
// the hidden and mouse-following switches, and the cursor drawn after a frame. The shell plugs
// its manager in at start; without it (tests, tools) nothing is shown.
#include <cstdint>

class CLectorImagenes;
class CRenderContext;

class IGestorCursores {
public:
    virtual ~IGestorCursores() = default;

    // Bit 0 a hardware cursor, bit 1 monochrome pictures.
    virtual void PonerFlags(int32_t flags) = 0;
    // The reader of cursor pictures (not owned); null lets go of both cursor objects. 0, or the
    // cursor object's start error.
    [[nodiscard]] virtual int32_t PonerImagenCursor(CLectorImagenes* fuente) = 0;
    // Appends the cursors of the set file; a file that cannot be opened adds none.
    virtual void CargarFichero(const char* nombre) = 0;
    // The first cursor of that name (any letter case of the name table's names).
    virtual void PonerCursor(const char* nombre) = 0;
    // The tooltip and the cursor, after the frame's scene.
    virtual void Dibujar(CRenderContext* contexto) = 0;
    virtual void PonerOculto(bool oculto) = 0;
    virtual bool EstaOculto() const = 0;
    virtual void PonerSeguirRaton(bool sigue) = 0;
};

// Plugs the shell's manager in (null: none again).
void PonerServicioCursores(IGestorCursores* gestor);
// Null until the shell plugs one in.
IGestorCursores* DarServicioCursores();
