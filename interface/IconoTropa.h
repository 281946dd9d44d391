#pragma once
// The troop icon of the info panel: the picture of a troop type and, beside it, one column per
// troop or soldier it holds, with the bar of units left above the bar of stamina. Clicks report
// the entry under the mouse to the parent as the in-game widgets' events (100 and 101, 102 and
// 103 for double clicks) with that entry's entity id. Selection icons hold the selected troops of
// one type; content icons stand for an entry of a list (training, garrison, unit types) by their
// key.
#include <cstdint>
#include <string>

#include "base/VectorDinamico.h"
#include "gui/BotonGUI.h"

class CEstructuraEntrenamiento;
class CInterfazJuego;
class CMundo;
class CPantallaInfo;
class CTropa;
struct TDefUnidad;
struct TEntradaColaTropa;
struct TEntradaEntrenamiento;

// An entry of the icon: the id of a troop (kind 1) or of a soldier (kind 0).
struct TEntradaIcono {
    static constexpr int32_t kSoldado = 0;
    static constexpr int32_t kTropa = 1;
    int32_t id = -1;
    int32_t tipo = kTropa;
};

class CIconoTropa : public CBotonGUI {
public:
    static constexpr int32_t kLado = 32;
    // The first column takes 6 pixels, each further one 7 (one pixel between columns).
    static constexpr int32_t kAnchoColumna = 6;
    static constexpr int32_t kPasoColumna = 7;
    static constexpr int32_t kAltoVida = 20;
    static constexpr uint32_t kFlagsIcono = 0x10080001;  // ST_NORMAL F_NOFOCUS F_HASTOOLTIP
    static constexpr uint32_t kColorMana = 0xFF00C0FF;

    CIconoTropa() = default;
    ~CIconoTropa() override;

    // The icon of the troop type in the parent: 32 x 32 at (0, 0), the type's small icon style
    // and cell, no entries. 0, or 1 without a type or when the button cannot start.
    [[nodiscard]] int32_t Init(const TDefUnidad* definicion, CVentanaGUI* padre, int32_t id,
                               const char* nombre, bool contenido);
    using CBotonGUI::Init;
    void End() override;
    bool MovimientoRaton(int32_t px, int32_t py, uint32_t botones, bool dentro) override;
    bool BotonRaton(int32_t px, int32_t py, uint32_t pulsado, int32_t boton, bool dentro) override;
    bool DobleClick(int32_t px, int32_t py, int32_t boton, bool dentro) override;
    void Dibujar(CRenderContext* contexto, int32_t dx, int32_t dy) override;
    // Drops the entries whose entity is gone and keeps highlighting the hovered troop.
    void Actualizar(float factorTick, float factorPaso) override;
    void DibujarTooltip(int32_t px, int32_t py) override;

    // Appends the entry and widens the icon; 1 when out of memory.
    [[nodiscard]] int32_t AnyadirEntidad(int32_t id, int32_t tipo);
    // The entry at x (relative to the icon), -1 for none: the picture counts as none (as entry 0
    // with clamp), and so does anything beyond the last column.
    int32_t EntradaEnPunto(int32_t px, bool acotar) const;
    int32_t DarEntidad(int32_t i) const { return entradas[i].id; }
    int32_t DarTipoEntrada(int32_t i) const { return entradas[i].tipo; }
    int32_t DarNumEntradas() const { return entradas.DarNumElementos(); }
    int32_t DarAncho() const { return w; }
    const TDefUnidad* DarDefinicion() const { return definicion; }

    int32_t DarClave() const { return clave; }
    void PonerClave(int32_t nueva) { clave = nueva; }
    bool EsContenido() const { return contenido; }
    int32_t DarGrupo() const { return grupo; }
    void PonerGrupo(int32_t nuevo) { grupo = nuevo; }
    bool EstaActivo() const { return activo; }
    void PonerActivo(bool valor) { activo = valor; }
    int32_t DarEnteEncima() const { return enteEncima; }

    // The colour of a hit point fraction: red when empty, yellow at half, green when full.
    static uint32_t ColorVida(float fraccion);

    // --- training and reinforcement entries ---
    static constexpr uint32_t kColorPorEntrenar = 0xFFBB0000;
    static constexpr uint32_t kColorEntrenado = 0xFF00BBBB;
    static constexpr int32_t kXProgreso = 3;
    static constexpr int32_t kAnchoProgreso = 4;
    // The queue entry of the icon's key in the training structure the info zone shows (one that
    // keeps groups per entry); null for any other.
    TEntradaEntrenamiento* DarEntradaEntrenamiento() const;
    // The queue entry of the icon's key in the troop the info zone shows; null for any other.
    TEntradaColaTropa* DarEntradaRefuerzo() const;
    // The training tooltip of the entry: what is trained, how far, how long, the population, and
    // the honour it costs and why it waits when it does.
    static std::u16string TextoEntrenamiento(const CEstructuraEntrenamiento& estructura,
                                             const TEntradaEntrenamiento& entrada);

private:
    CMundo* DarMundo() const;
    // The troop of an entry: a troop, or a soldier's troop; null for anything else or a dead id.
    CTropa* TropaDeEntrada(int32_t i) const;
    int32_t EntradaBajoRaton(int32_t px, int32_t boton) const;
    void Notificar(int32_t tipo, int32_t valor);
    void DibujarColumna(CRenderContext* contexto, int32_t x0, int32_t y0, const CTropa& tropa) const;
    void DibujarNumeroGrupo(CRenderContext* contexto, int32_t x0, int32_t y0) const;
    void ResaltarEncima() const;
    // The training structure the info zone shows; null for anything else.
    const CEstructuraEntrenamiento* EstructuraMostrada() const;
    // Red over the whole column while something is to train, cyan rising with what is trained.
    void DibujarProgreso(CRenderContext* contexto, int32_t x0, int32_t y0,
                         const TEntradaEntrenamiento& entrada) const;
    void DibujarTooltipEntrenamiento(int32_t px, int32_t py);

    int32_t clave = -1;
    int32_t enteTooltip = -1;
    bool contenido = false;
    CVectorDinamico<TEntradaIcono> entradas;
    const TDefUnidad* definicion = nullptr;
    bool encima = false;
    int32_t enteEncima = -1;
    int32_t grupo = -1;
    bool activo = false;
    std::u16string textoEntrenamiento;
};

// The interface of the game screen the control lies in; null outside one.
CInterfazJuego* InterfazDeControl(const CControlGUI* control);
