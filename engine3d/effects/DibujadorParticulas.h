#pragma once
// The renderers: each draws the interpolated particles of its effect in one locked vertex buffer
// and one draw call, billboards facing the camera (or flat on the ground, or chips turning in
// space) with a texture cell, size, turn, alpha and colour drawn from the particle's life and
// serial number.
#include <cstdint>

#include "base/Vector3.h"
#include "engine3d/effects/Particula.h"
#include "engine3d/effects/TexturasEfectos.h"
#include "render/draw/RenderContext.h"

class CEfecto;

constexpr int32_t kMaxFotogramas = 16;

struct TFotogramas {
    int32_t numero = 1;  // 1 to 16
    int32_t celdas[kMaxFotogramas] = {};
};

// Spin is an angle change over the life; variation a percentage through VariacionSerie.
struct TParamsFuego {
    float crecimiento = 0.0f;
    float giro = 0.0f;
    float tamanoBase = 0.0f;
    float variacion = 0.0f;
    float reserva = 0.0f;
    float opacidad = 0.0f;
    uint32_t color = 0xFFFFFF;  // sparks read it as: keep the depth test on
};

struct TParamsHumo {
    float crecimiento = 0.0f;
    float giro = 0.0f;
    float tamanoBase = 0.0f;
    float variacion = 0.0f;
    float reserva = 0.0f;
    float opacidad = 0.0f;
    int32_t conBase = 0;
    int32_t celdaBase = 0;
    uint32_t color = 0xFFFFFF;
};

struct TParamsBocanada {
    float crecimiento = 0.0f;
    float reserva1 = 0.0f;
    float tamanoBase = 0.0f;
    float variacion = 0.0f;
    float reserva2 = 0.0f;
    float opacidad = 0.0f;
    int32_t mantenerProfundidad = 0;
};

struct TParamsPiezas {
    float crecimiento = 0.0f;
    float giro = 0.0f;
    float tamanoBase = 0.0f;
    float variacion = 0.0f;
    float reserva[2] = {0.0f, 0.0f};
};

struct TParamsOnda {
    float tamanoBase = 0.0f;
    float crecimiento = 0.0f;
    float opacidad = 0.0f;
    float giro = 0.0f;
};

// The camera's right and up axes in the world.
struct TEjesCamara {
    TVector3 derecha;
    TVector3 arriba;
};

class CDibujadorParticulas {
public:
    virtual ~CDibujadorParticulas() = default;
    void Dibujar(CEfecto* efecto, CRenderContext* contexto);

protected:
    // The flag word every renderer draws with.
    void IniciarRegistro(int32_t celda);
    // The depth test wanted while drawing, given how it was found.
    virtual bool ProfundidadDeseada(bool estaba) const = 0;
    virtual void EmpezarDibujo(CRenderDevice*) {}
    virtual void TerminarDibujo(CRenderDevice*) {}
    // Room in vertices for the effect's particles.
    virtual uint32_t VerticesReservados(const CEfecto* efecto) const;
    // Writes one living particle; the number of vertices written.
    virtual uint32_t Escribir(CEfecto* efecto, const TParticula& p, TVerticeTextura* v) = 0;
    // After the particles; the number of vertices written.
    virtual uint32_t EscribirFinal(CEfecto*, TVerticeTextura*) { return 0; }
    virtual bool Triangulos() const { return false; }

    // A camera-facing quad of half-size s turned by giro, with the cell's corners and one alpha
    // per corner.
    void Billboard(const TVector3& centro, float s, float giro, int32_t celda, uint32_t color,
                   const uint8_t (&alfas)[4], TVerticeTextura* v) const;

    TRegistroDibujo registro;
    // The view's camera matrix of this draw; its first two rows are the axes.
    TMatriz4 camara;
    TEjesCamara ejes;

private:
    uint32_t EscribirParticulas(CEfecto* efecto, TVerticeTextura* v);
    void Dibujar(CRenderDevice* dispositivo, plat::GfxVertexBuffer* buffer, uint32_t vertices);
};

// Flames: animated cells over the life, brighter on one side, fading in and out.
class CDibujadorFuego : public CDibujadorParticulas {
public:
    int32_t Init(const TFotogramas& nuevos);
    void PonerParametros(const TParamsFuego& nuevos, uint32_t pasosSegundo);
    const TParamsFuego& DarParametros() const { return parametros; }
    const TFotogramas& DarFotogramas() const { return fotogramas; }

protected:
    bool ProfundidadDeseada(bool) const override { return true; }
    uint32_t Escribir(CEfecto* efecto, const TParticula& p, TVerticeTextura* v) override;
    // Spin factor and colour of the flames.
    virtual float FactorGiro() const { return 1.0f; }
    virtual uint32_t ColorDe(const CEfecto* efecto, const TParticula& p) const;

    TFotogramas fotogramas;
    TParamsFuego parametros;
};

// Sparks: flames in white turning twice as fast, the depth test off unless kept.
class CDibujadorChispas : public CDibujadorFuego {
protected:
    bool ProfundidadDeseada(bool estaba) const override {
        return estaba && parametros.color != 0;
    }
    float FactorGiro() const override { return 2.0f; }
    uint32_t ColorDe(const CEfecto*, const TParticula&) const override { return 0xFFFFFF; }
};

class CDibujadorHumo : public CDibujadorParticulas {
public:
    int32_t Init(const int32_t (&celdas)[16]);
    void PonerParametros(const TParamsHumo& nuevos) { parametros = nuevos; }
    const TParamsHumo& DarParametros() const { return parametros; }

protected:
    bool ProfundidadDeseada(bool) const override { return false; }
    uint32_t VerticesReservados(const CEfecto* efecto) const override;
    uint32_t Escribir(CEfecto* efecto, const TParticula& p, TVerticeTextura* v) override;
    uint32_t EscribirFinal(CEfecto* efecto, TVerticeTextura* v) override;

private:
    uint32_t Tenido(const CEfecto* efecto, const TParticula& p) const;

    int32_t celdaPar = 0;
    int32_t celdaImpar = 0;
    int32_t resto[14] = {};
    TParamsHumo parametros;
    uint32_t ultimoColor = 0xFFFFFF;
};

class CDibujadorBocanada : public CDibujadorParticulas {
public:
    int32_t Init(const int32_t (&celdas)[2]);
    void PonerParametros(const TParamsBocanada& nuevos, uint32_t pasosSegundo);
    const TParamsBocanada& DarParametros() const { return parametros; }

protected:
    bool ProfundidadDeseada(bool estaba) const override {
        return estaba && parametros.mantenerProfundidad != 0;
    }
    uint32_t Escribir(CEfecto* efecto, const TParticula& p, TVerticeTextura* v) override;

private:
    TParamsBocanada parametros;
    int32_t celdaPar = 0;
    int32_t celdaImpar = 0;
    float orientaciones[16][2] = {};
};

// Rings laid flat on the water, the first two cells over the life.
class CDibujadorOnda : public CDibujadorParticulas {
public:
    int32_t Init(const int32_t (&nuevas)[4]);
    void PonerParametros(const TParamsOnda& nuevos, uint32_t pasosSegundo);

protected:
    bool ProfundidadDeseada(bool) const override { return true; }
    uint32_t Escribir(CEfecto* efecto, const TParticula& p, TVerticeTextura* v) override;

private:
    int32_t celdas[4] = {};
    TParamsOnda parametros;
};

// Debris chips: one opaque triangle each, turning about its own axis, culling off.
class CDibujadorPiezas : public CDibujadorParticulas {
public:
    int32_t Init();
    void PonerParametros(const TParamsPiezas& nuevos, uint32_t pasosSegundo);

protected:
    bool ProfundidadDeseada(bool estaba) const override { return estaba; }
    void EmpezarDibujo(CRenderDevice* dispositivo) override;
    void TerminarDibujo(CRenderDevice* dispositivo) override;
    uint32_t VerticesReservados(const CEfecto* efecto) const override;
    uint32_t Escribir(CEfecto* efecto, const TParticula& p, TVerticeTextura* v) override;
    bool Triangulos() const override { return true; }

private:
    TParamsPiezas parametros;
};
