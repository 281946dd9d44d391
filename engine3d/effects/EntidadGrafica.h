#pragma once
// Everything the 3D world draws with its own per-tick step and per-frame blend, apart from the
// terrain and the model instances: effects, projectile sheets, range rings. The effects list
// steps, blends, culls and draws them in one of its passes.
#include <cstdint>

#include "base/Vector3.h"
#include "render/device/RecursoDispositivo.h"

class CListaEfectos;
class CRenderContext;

class CEntidadGrafica : public CRecursoDispositivo {
public:
    CEntidadGrafica() = default;
    ~CEntidadGrafica() override { iniciada = false; }
    CEntidadGrafica(const CEntidadGrafica&) = delete;
    CEntidadGrafica& operator=(const CEntidadGrafica&) = delete;

    void Liberar() override {}
    [[nodiscard]] int32_t Restaurar(CRenderDevice&, plat::GfxSystem&) override { return 0; }

    // Builds what is drawn for the fraction t (0 to 1) of the current tick.
    virtual void Interpolar(void* contexto, float t) = 0;
    virtual void Dibujar(CRenderContext* contexto) = 0;
    virtual void Reset() { iniciada = false; }
    // One tick; the list's clock in milliseconds.
    virtual void Actualizar(uint32_t tiempoMs) = 0;
    virtual float DarClaveOrden() = 0;
    virtual void DarCaja(TVector3* minimo, TVector3* maximo) = 0;
    // On: alive and not stopping; off: stopping, alive until it has finished by itself.
    virtual void Activar(bool activar);
    virtual bool IsActivo() const { return activo; }
    virtual bool IsParando() const { return parando; }
    virtual int32_t DarPasada() const { return pasada != 0 ? 1 : 0; }
    // Pooled effects answer 1: the manager owns them, not the list.
    virtual int32_t IsEfecto() const { return 0; }

    // 0.
    int32_t Init(CListaEfectos* nuevaLista);
    void Registrar();
    void Desregistrar();
    // Dead at once, without dying out.
    void Terminar() { activo = false; }

    bool IsIniciada() const { return iniciada; }
    bool IsMostrada() const { return mostrada; }
    void PonerMostrada(bool valor) { mostrada = valor; }
    bool IsVista() const { return vista; }
    void PonerVista(bool valor) { vista = valor; }
    bool IsInterpolada() const { return interpolada; }
    void PonerInterpolada(bool valor) { interpolada = valor; }
    void PonerPasada(uint8_t valor) { pasada = valor; }
    int32_t DarIdRegistro() const { return idRegistro; }
    void PonerIdRegistro(int32_t id) { idRegistro = id; }
    CListaEfectos* DarLista() const { return lista; }

protected:
    bool iniciada = false;
    bool mostrada = false;
    bool activo = false;
    bool parando = false;
    bool vista = false;
    int32_t idRegistro = -1;
    CListaEfectos* lista = nullptr;
    uint8_t pasada = 0;
    bool interpolada = false;
};
