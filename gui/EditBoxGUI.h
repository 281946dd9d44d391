#pragma once
// The edit box ("EDITBOX"): one line of at most 255 characters with a cursor, a selection made
// with Shift or the mouse, the system clipboard (Control+C, X, V and their Insert and Delete
// forms) and an optional protected prefix that cannot be edited. It tells its parent when the text
// changed (widget event 1) and when it lost the focus (0); Enter and Escape send the accept and
// cancel kinds with itself as the source.
#include <cstdint>

#include "gui/ControlGUI.h"

// Values of the edit box's widget events.
constexpr int32_t kEditBoxFocoPerdido = 0;
constexpr int32_t kEditBoxTextoCambiado = 1;

// Special flags of "FlagEsp".
constexpr uint32_t FE_NOSELONFOCUS = 0x1;  // gaining the focus does not select the text

class CEditBoxGUI : public CControlGUI {
public:
    // Characters the text holds; the terminator takes the 256th place.
    static constexpr int32_t kMaxTexto = 255;

    [[nodiscard]] int32_t Init(const TDescControlGUI& desc, uint32_t flags,
                               const char* parametros) override;
    // Reads "Max" (at most 255), "FlagEsp" and "Text".
    [[nodiscard]] int32_t InitEditBox(const TDescControlGUI& desc, const char* textoInicial,
                                      uint32_t flags, const char* parametros);
    void Tick(uint32_t tiempo) override;
    void PonerFoco(bool foco) override;
    void PonerTexto(const char* texto) override;
    void PonerTextoW(const char16_t* texto) override;
    // The text after the prefix.
    const char16_t* DarTexto() const override { return texto + prefijo; }
    bool TeclaPulsada(uint32_t tecla, uint32_t datos) override;
    bool Caracter(uint32_t caracter, uint32_t datos) override;
    bool MovimientoRaton(int32_t px, int32_t py, uint32_t botones, bool dentro) override;
    bool BotonRaton(int32_t px, int32_t py, uint32_t pulsado, int32_t boton, bool dentro) override;
    bool DobleClick(int32_t px, int32_t py, int32_t boton, bool dentro) override;
    void Dibujar(CRenderContext* contexto, int32_t dx, int32_t dy) override;
    // Tells the parent the text changed.
    virtual void TextoCambiado();

    // The whole text, prefix included.
    const char16_t* DarTextoCompleto() const { return texto; }
    int32_t DarLongitud() const;
    int32_t DarCursor() const { return cursor; }
    int32_t DarScroll() const { return scroll; }
    int32_t DarAncla() const { return ancla; }
    int32_t DarFinSeleccion() const { return finSeleccion; }
    bool HaySeleccion() const { return ancla >= 0 && ancla != finSeleccion; }
    int32_t DarMaximo() const { return maximo; }
    int32_t DarPrefijo() const { return prefijo; }
    // Characters before it cannot be edited (set after a text that starts with them).
    void PonerPrefijo(int32_t caracteres);
    uint32_t DarFlagsEspeciales() const { return flagsEspeciales; }

    // Moves the cursor (kept within [prefix, length]), extending the selection or clearing it,
    // and scrolls so that it stays in the box.
    void MoverCursor(int32_t posicion, bool extender);

protected:
    // Cursor to the end of the text, selection cleared.
    void CursorAlFinal() { MoverCursor(DarLongitud(), false); }

private:
    bool TeclaControl(uint32_t tecla, bool shift);
    bool TeclaEdicion(uint32_t tecla, bool shift);
    void Copiar() const;
    void Cortar();
    void Pegar();
    // Deletes the selection; whether there was one.
    bool BorrarSeleccion();
    // Deletes characters [desde, hasta).
    void Borrar(int32_t desde, int32_t hasta);
    // Inserts as much of the text as the maximum lets in at the cursor.
    int32_t Insertar(const char16_t* nuevo, int32_t cuenta);
    // The next change between spaces and the rest from the cursor, in the direction.
    int32_t SiguientePalabra(bool adelante) const;
    // Pixel width of the first characters.
    int32_t AnchoHasta(int32_t caracteres) const;
    // The cursor position a point gives (the parent's coordinates).
    int32_t PosicionEnPunto(int32_t px) const;
    int32_t AnchoCaja() const;
    bool TieneCaptura() const;
    bool Tecla(uint32_t vk) const;
    void DibujarFondo(CRenderContext* contexto, const int32_t rect[4]) const;
    void DibujarTexto(CRenderContext* contexto, const int32_t area[4]) const;

    char16_t texto[kMaxTexto + 1] = {};
    uint32_t flagsEspeciales = 0;
    uint32_t tiempoParpadeo = 0;
    int32_t cursor = 0;
    int32_t scroll = 0;
    int32_t ancla = -1;
    int32_t finSeleccion = 0;
    int32_t maximo = kMaxTexto;
    int32_t prefijo = 0;
};
