#pragma once
// A troop's icon block on the screen, beside the troop: its civilization badge in the
// civilization's colour, a frame for what it is doing, strength and mana bars, the medic cross,
// the centurion mark and its selection group number. At most 16 ordinary icons show in a frame;
// an icon that would cover another moves along a spiral to a free place near where it stood.
// Pointing at the icon highlights the troop's soldiers, and the interface picks the troop by it.
#include <cstdint>

#include "map/IRenderContext.h"
#include "movement/presentation/ElementoVisual.h"

class CCivilizacion;
class CMundo;
class CSuperficie;
class CTropa;
template <class T>
class CLista;

// Side of an icon, in pixels.
constexpr int32_t kLadoIcono = 32;
// Ordinary icons shown in one frame at most.
constexpr int32_t kMaxIconosMostrados = 16;

// Troop state bits the icons read.
enum : uint32_t {
    FLAG_TROPA_FUERA_ESTRUCTURA = 0x4,
    FLAG_TROPA_VISION_COMPARTIDA = 0x20000,
    FLAG_TROPA_CON_CENTURION = 0x80000,
    FLAG_TROPA_CON_MEDICO = 0x100000,
};

// The strength bar's colour by the health fraction: green through yellow (at one half) to red.
uint32_t ColorBarraFuerza(float fraccionVida);
// The right end of a bar's fill from a to c at fill f.
float FinRellenoBarra(float a, float c, float f);

class CIconosTropa final : public CElementoVisual {
public:
    ~CIconosTropa() override;

    // Visible and the point, in whole pixels, lies on the icon.
    bool EstaBajoPunto(float x, float y, IRenderContext* contexto) override;
    void Dibujar(IRenderContext* contexto) override;
    // Moves off other icons, highlights the troop under the mouse and sets the rectangle.
    void ActualizarFrame(IRenderContext* contexto, float fraccion) override;

    // Registers with the table (none: headless) as icons of the troop id; loads the textures.
    // 0.
    int Init(IObjetos3D* tabla, int32_t nuevaTropa, CMundo* nuevoMundo);
    void End() { Quitar(); }
    // Whether the icon shows this frame and where, before the frame's updates.
    void Posicionar(IRenderContext* contexto);
    // The overlap search against the icons shown so far this frame.
    void BuscarHueco();

    void PonerNumeroGrupo(int32_t numero) { numeroGrupo = numero; }
    int32_t DarNumeroGrupo() const { return numeroGrupo; }
    int32_t DarIdTropa() const { return idTropa; }
    bool EstaVisible() const { return bVisible != 0; }
    bool EstaSolapado() const { return solapado != 0; }
    const TPuntoPantalla& DarPosicion() const { return colocada; }
    const TPuntoPantalla& DarReferencia() const { return referencia; }
    const TRectViewport& DarRectangulo() const { return rectangulo; }

private:
    CTropa* BuscarTropa() const;
    // A troop fighting at a defence tower, which the local side is near or which attacks,
    // shows its icon at its own place whatever the ordinary rule says.
    bool LuchaEnTorre(const CTropa* tropa) const;
    bool ColocarEnTorre(const CTropa* tropa, IRenderContext* contexto);
    // The ordinary rule's tests past the projection; false keeps the icon hidden.
    bool PasaReglaOrdinaria(const CTropa* tropa, IRenderContext* contexto);
    // The rectangle at P - 16 overlaps an icon shown before this one.
    bool Cubierto(const TPuntoPantalla& punto) const;
    void Limitar();
    void DibujarMarco(IRenderContext* contexto, const CTropa* tropa) const;
    // The badge cell of the troop's civilization.
    void CeldaCivilizacion(const CCivilizacion* civilizacion, int32_t* columna,
                           int32_t* fila) const;
    void DibujarInsignia(IRenderContext* contexto, const CTropa* tropa, uint32_t color,
                         const TRectViewport& recorte) const;
    void DibujarMarcas(IRenderContext* contexto, const CTropa* tropa,
                       const TRectViewport& recorte) const;
    void DibujarBarras(IRenderContext* contexto, const CTropa* tropa,
                       const TRectViewport& recorte) const;
    void DibujarSinInsignia(IRenderContext* contexto, const CTropa* tropa) const;
    void ImprimirGrupo(IRenderContext* contexto) const;

    int32_t idTropa = -1;
    uint8_t bVisible = 0;
    TPuntoPantalla colocada;
    TPuntoPantalla referencia;
    CLista<CIconosTropa*>* mostrados = nullptr;
    int32_t ratonX = 0;
    int32_t ratonY = 0;
    int32_t numeroGrupo = -1;
    CSuperficie* texturaInsignia = nullptr;
    CMundo* mundo = nullptr;
    TRectViewport rectangulo{-1, -1, kLadoIcono, kLadoIcono};
    uint8_t nuevo = 0;
    uint8_t solapado = 0;
    CSuperficie* texturaCruz = nullptr;
    CSuperficie* texturaCenturion = nullptr;
};
