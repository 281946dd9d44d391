#pragma once
// The event side of the sound emitters of troops, soldiers and structures: every game event an
// owner's emitter may hear, silent here, and the intensity loop of a burning owner. Each kind of
// emitter answers the events it has sounds for; the factory number (DarTipo) is what saves keep.
#include <cstdint>

#include "base/Vector2D.h"
#include "world/EmisorSonidos.h"

class CEnte;
class CProyectil;

// Option bits of an emitter's records: a loop of the current state, the intensity loop.
enum : int32_t {
    OPCION_SONIDO_ESTADO = 0x1,
    OPCION_SONIDO_INTENSIDAD = 0x2,
};

// Factory numbers of the emitter family.
enum : int32_t {
    EMISOR_ESTRUCTURA = 0,
    EMISOR_TROPA = 1,
    EMISOR_ARIETE = 2,
    EMISOR_BALLESTA_MOVIL = 3,
    EMISOR_CARRO = 4,
    EMISOR_CATAPULTA = 5,
    EMISOR_CABALLERIA = 6,
    EMISOR_INFANTERIA = 7,
    EMISOR_INFANTERIA_PESADA = 8,
    EMISOR_TORRE_ASALTO = 9,
    EMISOR_UNIDAD = 10,
};

// Sound states of an emitter (a soldier uses 0 and 15 for its bow).
enum : int32_t {
    SONIDO_QUIETA = 0,
    SONIDO_ANDANDO = 1,
    SONIDO_DESTRUIDA = 2,
    SONIDO_COMBATE = 3,
    SONIDO_CONSTRUYENDO = 4,
    SONIDO_REPARANDO = 5,
    SONIDO_TAREA = 6,
    SONIDO_HABILIDAD = 7,  // 7 to 14: the ability work cues; also a siege machine after a launch
    SONIDO_CARGANDO = 15,
    SONIDO_PUENTE_TORRE = 16,
    SONIDO_CORRIENDO = 17,
};

class CEmisorSonidosTropa : public CEmisorSonidos {
public:
    ~CEmisorSonidosTropa() override = default;

    // The emitter's record, then fVolumenIntensidad between version marks, as one block. 1
    // without an archive or a context.
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;
    virtual void PonerEstado(int32_t estado) { PonerValor(estado); }
    int32_t DarEstado() const { return DarValor(); }
    // Ends a started emitter, then starts it afresh with the intensity at 0. 0.
    virtual int Init();

    virtual void Morir() {}
    virtual void Combatir(bool /*cuerpoACuerpo*/) {}
    virtual void Construir() {}
    virtual void Reparar() {}
    virtual void GritoAtaque() {}
    virtual void RecibirGolpe() {}
    virtual int32_t DarTipo() const = 0;
    virtual void TareaTRZR() {}
    // The ability work cues 1 to 8.
    virtual void TareaTLRD(int32_t /*numero*/) {}
    virtual void CargarMaquina() {}
    virtual void CargarMaquina2() {}
    virtual void LanzarMaquina() {}
    virtual void LanzarProyectil(const CProyectil* /*proyectil*/) {}
    virtual void GolpePuerta() {}
    virtual void PuenteTorre() {}
    virtual void Intensidad(float /*intensidad*/) {}
    virtual void ApagarIntensidad() {}
    virtual void SoltarFamiliar() {}

    float DarVolumenIntensidad() const { return fVolumenIntensidad; }
    CEnte* DarDuenyo() const { return pDuenyo; }

protected:
    // Whether the entity counts as seen: always without a local civilization, else when the
    // local player sees it. Nothing is seen of no entity.
    static bool EsVisibleEnte(const CEnte* ente);
    TVector2D DarPosicionDuenyo() const;
    // Plays the code once at the owner, not recorded.
    void TocarEnDuenyo(const char* codigo) const;
    // The intensity loop at x squared: started (at once when visible) or its volume set.
    void PonerIntensidad(float intensidad, bool visible);
    // Moves every sounding record to the owner.
    void MoverSonidos();
    // Both directions of the family's own part.
    [[nodiscard]] int SerializarBase(CArchivo* archivo, CContextoSerializacion* contexto);
    // The same between version marks, as one block of its own.
    [[nodiscard]] int SerializarEnmarcado(CArchivo* archivo, CContextoSerializacion* contexto);

    float fVolumenIntensidad = 0.0f;
    CEnte* pDuenyo = nullptr;
};
