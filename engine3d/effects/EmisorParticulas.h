#pragma once
// The emitters: each makes new particles for an effect and appends every one to both of the
// receiving effect's tick buffers, so that index i names the same particle in both. Lives are in
// milliseconds; a particle's serial number is the emitter's running count.
#include <cstdint>
#include <vector>

#include "base/Vector3.h"
#include "engine3d/effects/Particula.h"
#include "world/IGestorEfectos.h"

class CEfecto;

class CEmisorParticulas {
public:
    virtual ~CEmisorParticulas() = default;
    // Makes cuantas particles for the effect, into destino's buffers when it is given.
    virtual void Emitir(uint32_t cuantas, CEfecto* efecto, CEfecto* destino) = 0;

protected:
    // Stamps the serial number and appends the particle to both receiving buffers.
    void Agregar(TParticula particula, CEfecto* efecto, CEfecto* destino);

    uint32_t contador = 0;
};

// An emitter over one parameter record; Init restarts its serial count.
template <class TParams>
class CEmisorConParametros : public CEmisorParticulas {
public:
    int32_t Init(const TParams& nuevos) {
        contador = 0;
        parametros = nuevos;
        Reiniciar();
        return 0;
    }
    void PonerParametros(const TParams& nuevos) { parametros = nuevos; }
    const TParams& DarParametros() const { return parametros; }

protected:
    // What else the emitter keeps between calls starts again.
    virtual void Reiniciar() {}

    TParams parametros;
};

// Width along local x, depth along local z, turned by angulo about the vertical.
struct TParamsRectangulo {
    uint32_t vidaBase = 0;
    int32_t vidaAzar = 0;
    float ancho = 0.0f;
    float fondo = 0.0f;
    float angulo = 0.0f;
};

struct TParamsAnillo {
    uint32_t vidaBase = 0;
    int32_t vidaAzar = 0;
    float anchoAnillo = 0.0f;
    float reserva[2] = {0.0f, 0.0f};
    float desplazamiento = 0.0f;
    float radioInterior = 0.0f;
};

struct TParamsEstela {
    uint32_t vidaBase = 0;
    int32_t vidaAzar = 0;
    float paso = 0.0f;        // distance between two particles along the path
    float dispersion = 0.0f;  // radius of the random horizontal offset
};

struct TParamsCirculo {
    uint32_t vidaBase = 0;
    int32_t vidaAzar = 0;
    float radio = 0.0f;
};

// A source of CEmisorFocos; id 0 while not registered. A linked source reads its position and
// scale (the point's intensity) from its owner's point at every emission, raised by alzado.
struct TFocoParticulas {
    uint32_t id = 0;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float escala = 1.0f;
    const TPuntoEfecto* enlace = nullptr;
    float alzado = 0.0f;
};

class CEmisorRectangulo : public CEmisorConParametros<TParamsRectangulo> {
public:
    void Emitir(uint32_t cuantas, CEfecto* efecto, CEfecto* destino) override;
};

class CEmisorAnillo : public CEmisorConParametros<TParamsAnillo> {
public:
    void Emitir(uint32_t cuantas, CEfecto* efecto, CEfecto* destino) override;
};

// Lays particles along the path travelled since the previous call, at most 200 a call.
class CEmisorEstela : public CEmisorConParametros<TParamsEstela> {
public:
    void Emitir(uint32_t cuantas, CEfecto* efecto, CEfecto* destino) override;
    // The owner sets it where the effect starts, so the first trail does not come from the
    // origin.
    void PonerUltimaPosicion(const TVector3& p) { ultimaPosicion = p; }

protected:
    void Reiniciar() override { ultimaPosicion = TVector3{}; }

private:
    TVector3 ultimaPosicion;
};

class CEmisorFocos : public CEmisorParticulas {
public:
    ~CEmisorFocos() override { Reset(); }
    int32_t Init(const TParamsRectangulo& nuevos, bool propios);
    void Reset();
    void PonerParametros(const TParamsRectangulo& nuevos) { parametros = nuevos; }
    const TParamsRectangulo& DarParametros() const { return parametros; }
    void AnyadirFoco(TFocoParticulas* foco);
    // Added, then five particles from it at once part-way through their lives.
    void AnyadirFocoConRafaga(TFocoParticulas* foco, CEfecto* efecto, CEfecto* destino);
    // The source's id is left for the caller to clear.
    void QuitarFoco(TFocoParticulas* foco);
    void VaciarFocos();
    void EmitirDesdeFoco(const TFocoParticulas& foco, CEfecto* efecto, CEfecto* destino,
                         bool rafaga);
    void Emitir(uint32_t cuantas, CEfecto* efecto, CEfecto* destino) override;
    int32_t DarNumFocos() const { return int32_t(focos.size()); }
    // The first source linked to the point; null when none.
    TFocoParticulas* BuscarFocoEnlazado(const TPuntoEfecto* punto) const;

private:
    TParamsRectangulo parametros;
    uint32_t siguienteId = 1;
    std::vector<TFocoParticulas*> focos;
    bool propios = false;
    bool iniciado = false;
};

class CEmisorCirculo : public CEmisorConParametros<TParamsCirculo> {
public:
    void Emitir(uint32_t cuantas, CEfecto* efecto, CEfecto* destino) override;

protected:
    void Reiniciar() override { fase = 0.0f; }

private:
    float fase = 0.0f;
};
