#pragma once
// The list box ("LISTBOX"): lines of text, each with an optional value and a number, one of them
// selected, scrolled with a vertical scroll bar. It tells its parent when a click changed the
// selection (widget event 1), when a line was activated (2: double click, Enter, Space) and when a
// key changed the selection (3).
#include <cstddef>
#include <cstdint>

#include "base/Lista.h"
#include "gui/VentanaGUI.h"

class CSliderGUI;

// Values of the list box's widget events.
constexpr int32_t kListaClick = 1;
constexpr int32_t kListaActivada = 2;
constexpr int32_t kListaTecla = 3;

// One line; the list owns it and its strings (allocated with Reservar).
struct TLineaListBox {
    char16_t* valor = nullptr;
    char16_t* texto = nullptr;
    int32_t dato = 0;
};

// A line made with copies of the texts (valor may be null); null when out of memory.
TLineaListBox* CrearLineaListBox(const char16_t* texto, const char16_t* valor, int32_t dato);
void DestruirLineaListBox(TLineaListBox* linea);

class CListBoxGUI : public CVentanaGUI {
public:
    static constexpr int32_t kMaxLineasPorDefecto = 256;
    // PonerPrimeraLinea's "to the end".
    static constexpr int32_t kAlFinal = 1024;

    ~CListBoxGUI() override;

    // A nested window: the events it passes up reach its parent.
    [[nodiscard]] int32_t Init(const TDescControlGUI& desc, uint32_t flags,
                               const char* parametros) override;
    using CVentanaGUI::Init;
    void End() override;
    bool TeclaPulsada(uint32_t tecla, uint32_t datos) override;
    bool BotonRaton(int32_t px, int32_t py, uint32_t pulsado, int32_t boton, bool dentro) override;
    bool DobleClick(int32_t px, int32_t py, int32_t boton, bool dentro) override;
    bool RuedaRaton(int32_t px, int32_t py, uint32_t botones, int32_t delta, bool dentro) override;
    void Dibujar(CRenderContext* contexto, int32_t dx, int32_t dy) override;
    bool NotificarEvento(const TEventoGUI& evento) override;

    // Takes the line over (split first with F_TEXTWRAP); the first line of an empty selection is
    // selected.
    void AnyadirLinea(TLineaListBox* linea);
    void QuitarLinea(TLineaListBox* linea);
    void Vaciar();
    void Seleccionar(int32_t indice, bool centrar);
    // No line is selected (until the next line added to an empty list, or a choice).
    void QuitarSeleccion() { seleccion = -1; }
    void PonerPrimeraLinea(int32_t primera);
    void CentrarEn(int32_t indice);
    // Of the line at the index (-1: the selection); null, null or -1 when there is none.
    const char16_t* DarValorLinea(int32_t indice) const;
    const char16_t* DarTextoLinea(int32_t indice) const;
    int32_t DarDatoLinea(int32_t indice) const;
    int32_t BuscarPorDato(int32_t dato) const;
    void SeleccionarPorDato(int32_t dato);
    // The first line whose text (porTexto) or value equals the given one; -1 when none.
    int32_t BuscarLinea(const char* texto, bool porTexto) const;
    int32_t BuscarLineaW(const char16_t* texto, bool porTexto) const;

    int32_t DarNumLineas() const { return lineas.DarNumElementos(); }
    int32_t DarSeleccion() const { return seleccion; }
    int32_t DarPrimeraLinea() const { return primeraLinea; }
    int32_t DarLineasVisibles() const { return lineasVisibles; }
    int32_t DarAltoLinea() const { return altoLinea; }
    int32_t DarMaxLineas() const { return maxLineas; }
    CSliderGUI* DarBarra() const { return barra; }
    // Whether drawing shows the bar.
    bool BarraVisible() const;

private:
    TLineaListBox* Linea(int32_t indice) const;
    // Index of the line under a point (parent's coordinates); -1 when none.
    int32_t LineaEnPunto(int32_t py) const;
    bool ListaLarga() const { return DarNumLineas() > lineasVisibles; }
    int32_t MaxPrimeraLinea() const;
    // Paddings; 1 when the style has no font.
    int32_t PadX() const;
    int32_t PadY() const;
    void ActualizarBarra();
    // Appends a line as it is.
    void AnyadirPartida(TLineaListBox* linea);
    void TeclaLista(uint32_t tecla);
    void Notificar(int32_t valor);
    uint32_t Sonido(bool arriba) const;
    // Whether the point (parent's coordinates) goes to the scroll bar.
    bool EnBarra(int32_t px, int32_t py) const;
    // The width lines wrap to.
    int32_t AnchoTexto() const;
    int32_t AnchoDe(const char16_t* inicio, size_t longitud) const;
    void DibujarFondo(CRenderContext* contexto, const int32_t rect[4]) const;
    void DibujarLineas(CRenderContext* contexto, const int32_t area[4]) const;
    [[nodiscard]] int32_t CrearBarra();
    void VaciarLineas();
    void TerminarLista();

    int32_t maxLineas = kMaxLineasPorDefecto;
    int32_t primeraLinea = 0;
    int32_t seleccion = -1;
    int32_t altoLinea = 10;
    int32_t lineasVisibles = 0;
    CLista<TLineaListBox*> lineas;
    CSliderGUI* barra = nullptr;
};
