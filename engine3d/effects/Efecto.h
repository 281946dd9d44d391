#pragma once
// A pooled particle effect: an emitter makes particles, an updater moves them once per tick and a
// renderer draws them. Two buffers are written on alternate ticks and a third one blends the two
// for the frame; index i names the same particle in both tick buffers.
#include <cstdint>

#include "engine3d/effects/BufferParticulas.h"
#include "engine3d/effects/EntidadGrafica.h"
#include "world/IGestorEfectos.h"

class CActualizadorParticulas;
class CDibujadorParticulas;
class CEmisorParticulas;
class CGestorEfectos;
class CTurbulencia;

// Value i of a parameter block, or the default when the block is absent or shorter.
inline float ValorBloque(const TParametrosEfecto* bloque, int i, float porDefecto) {
    return bloque && i < bloque->numero && i < kMaxParametrosEfecto ? bloque->valores[i]
                                                                    : porDefecto;
}

class CEfecto : public CEntidadGrafica {
public:
    void Interpolar(void* contexto, float t) override;
    void Dibujar(CRenderContext* contexto) override;
    // Ends a stopping effect whose buffers are empty, swaps the buffers and runs the updater.
    // Every concrete effect calls it last.
    void Actualizar(uint32_t tiempoMs) override;
    float DarClaveOrden() override { return 0.0f; }
    void DarCaja(TVector3* minimo, TVector3* maximo) override;
    int32_t IsEfecto() const override { return 1; }

    // The three buffers with the capacity, from the manager's arena; 0 or the first failure.
    [[nodiscard]] virtual int32_t CrearBuffers(CGestorEfectos* gestor);
    virtual TVector3 DarPosicion() const { return posicion; }
    virtual void PonerPosicion(float x, float y, float z);
    virtual TVector3 DarPosicionInterpolada() const { return posicionInterpolada; }
    // Clamped to [0, 1].
    virtual void PonerIntensidad(float valor);
    // Only the low 24 bits are kept.
    virtual void PonerColor(uint32_t valor) { color = valor & 0xFFFFFF; }
    virtual void PonerLuzTerreno(bool valor) { luzTerreno = valor; }
    virtual int32_t DarTipo() const = 0;

    // What the world's effect service reaches every type through. The type's Init with the
    // world's values for its parameter block (null: the type's defaults); 0 or its error.
    [[nodiscard]] virtual int32_t Configurar(CListaEfectos* nuevaLista, CTurbulencia* viento,
                                             const TParametrosEfecto* bloque) = 0;
    // Block numero of the world's set-up: types of one record read block 0 only, the composites
    // one record a block, the magic its class. 0 or the type's error.
    [[nodiscard]] virtual int32_t ConfigurarBloque(int32_t numero, CListaEfectos* nuevaLista,
                                                   CTurbulencia* viento,
                                                   const TParametrosEfecto* bloque) {
        return numero == 0 ? Configurar(nuevaLista, viento, bloque) : 0;
    }
    // A mode the owner's state gives (a burning gate's opening); most types have none.
    virtual void PonerModo(int32_t) {}
    // The owner's point joins or leaves the effect's sources; types without sources ignore it.
    virtual void AnyadirPunto(TPuntoEfecto*) {}
    virtual void QuitarPunto(TPuntoEfecto*) {}
    // Placed where it starts: trails start their path here.
    virtual void Colocar(const TVector3& p) { PonerPosicion(p); }
    // A burst the launcher asks for once registered; most types have none.
    virtual void Estallar() {}

    // One particle from the emitter, into the target effect's buffers when there is one.
    void Emitir();

    void PonerPosicion(const TVector3& p) { PonerPosicion(p.x, p.y, p.z); }
    float DarIntensidad() const { return intensidad; }
    uint32_t DarColor() const { return color; }
    bool DarLuzTerreno() const { return luzTerreno; }
    CTurbulencia* DarTurbulencia() const { return turbulencia; }
    int32_t DarActual() const { return actual; }
    CBufferParticulas& DarBuffer(int32_t i) { return buffers[i]; }
    CBufferParticulas& DarInterpolado() { return interpolado; }
    CEfecto* DarDestino() { return destino ? destino : this; }
    int32_t DarCapacidad() const { return capacidad; }

protected:
    // The common start every concrete Init ends with once its components are set up. 0.
    int32_t Init(CListaEfectos* nuevaLista, int32_t nuevaCapacidad, CEmisorParticulas* emisor,
                 CActualizadorParticulas* actualizador, CDibujadorParticulas* dibujador,
                 CTurbulencia* nuevaTurbulencia);

    CDibujadorParticulas* dibujador = nullptr;
    CActualizadorParticulas* actualizador = nullptr;
    CEmisorParticulas* emisor = nullptr;
    TVector3 cajaMinima;
    TVector3 cajaMaxima;
    uint32_t color = 0xFFFFFF;
    CEfecto* destino = nullptr;
    CBufferParticulas interpolado;
    CBufferParticulas buffers[2];
    int32_t actual = 0;
    float radioParticula = 1.0f;
    TVector3 posicion;
    TVector3 posicionAnterior;
    TVector3 posicionInterpolada;
    CTurbulencia* turbulencia = nullptr;
    float intensidad = 1.0f;
    bool luzTerreno = false;
    int32_t capacidad = 0;

private:
    void InterpolarParticulas(float t);
    void CalcularCaja();
};
