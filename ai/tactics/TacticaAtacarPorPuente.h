#pragma once
// Takes a troop group to a river crossing and has part of it build the terrain's bridge at a
// point: the builders leave the group, work (or first turn into light infantry to be able to),
// are protected by the rest, and rejoin once the bridge stands. Its owner reads whether the
// bridge stands and whether anyone is left to build it to decide what follows.
#include <cstdint>

#include "ai/tactics/Tactica.h"
#include "base/Lista.h"
#include "base/Vector2D.h"

class CBatallon;
class CEstructura;
class CTropa;
struct TDefEstructura;

// The tactic's phases.
enum TFasePuente : int32_t {
    FASE_PUENTE_SIN_EMPEZAR = 0,
    FASE_PUENTE_MARCHA = 1,
    FASE_PUENTE_CONSTRUCCION = 2,
    FASE_PUENTE_QUIETA = 3,
    FASE_PUENTE_TERMINADO = 4,
};

// Soldiers wanted at work on the bridge at once.
constexpr int32_t kTrabajadoresPuente = 10;
// A member this close (squared) to the access point has arrived.
constexpr float kDistancia2AccesoPuente = 144.0f;
// How far from its post a building member fights.
constexpr float kDistanciaEnemigoConstructor = 30.0f;

class CTacticaAtacarPorPuente : public CTactica {
public:
    CTacticaAtacarPorPuente() = default;
    ~CTacticaAtacarPorPuente() override;

    // When active: the group ended and freed, then the base.
    void End() override;
    // Running; the group's defensive march to the bridge site's access point started; phase 1.
    // True.
    bool Start() override;
    void Update() override;
    const char* GetName() const override;
    int32_t GetTipo() const override { return TACTICA_ATACAR_POR_PUENTE; }
    // The group's troops, then the builders.
    void GetTropas(CLista<int32_t>* tropas) const override;
    // A member of the group or a builder.
    bool ContieneTropa(int32_t idTropa) const override;
    // A live troop in the group or among the builders.
    bool TieneTropas() const override;
    // A live troop joins the group (with the builders' limits while building) and brings a
    // stopped tactic back to life.
    void AddTropa(int32_t idTropa, void* datos) override;
    // 1 without archive or context; else the first error.
    [[nodiscard]] int Serialize(CArchivo* archivo, CContextoSerializacion* contexto) override;

    // The base initialisation, then a new group for the bridge at the point; phase 0. 0, or the
    // group's error (the tactic ended, no group kept).
    int Init(CCerebroIA* nuevoCerebro, const TVector2D& puntoPuente);
    // A bridge stands on the bridge point's cell.
    bool PuenteConstruido() const;
    // No builders, and no live troop of the group can build or turn into light infantry.
    bool SinConstructores() const;
    // The soldiers of the builders at work on a scaffold or turning into light infantry.
    int32_t TrabajadoresActivos() const;

    int32_t DarFase() const { return fase; }
    const TVector2D& DarPuntoPuente() const { return puntoPuente; }
    const TVector2D& DarPuntoAcceso() const { return puntoAcceso; }
    const CLista<int32_t>& DarConstructores() const { return constructores; }
    CBatallon* DarBatallon() const { return batallon; }

private:
    // What Init and a load start from: no group, no builders, the points at zero.
    void Reiniciar();
    // The group freed.
    void LiberarBatallon();
    // The first live member of the group, else the civilization's first troop.
    CTropa* TropaDeReferencia() const;
    void ActualizarMarcha();
    void ActualizarConstruccion();
    void ActualizarTerminado();
    // Sends idle builders to work and takes one more troop out of the group when too few work.
    void GestionarConstructores();
    // The member that becomes the next builder, and whether it must first turn light; null for
    // none.
    CTropa* ElegirConstructor(int32_t limite, bool* ligera) const;
    // The builders are the ones the group protects.
    void ProtegerConstructores();
    void PonerOpcionesConstruccion(int32_t idTropa) const;
    // The terrain's bridge definition and its name; null without a terrain.
    const TDefEstructura* DarDefPuente() const;
    const char* DarNombrePuente() const;
    CEstructura* BuscarEstructuraEnPuntoPuente() const;
    [[nodiscard]] int SerializarBatallon(CArchivo* archivo, CContextoSerializacion* contexto);

    CCivilizacion* civilizacion = nullptr;
    // Owned.
    CBatallon* batallon = nullptr;
    int32_t fase = FASE_PUENTE_SIN_EMPEZAR;
    TVector2D puntoPuente;
    // Kept zero and saved.
    uint8_t reservado[8] = {};
    TVector2D puntoAcceso;
    CLista<int32_t> constructores;
    // Kept at 2 and saved.
    int32_t valorReservado = 2;
    int32_t trabajadoresDeseados = kTrabajadoresPuente;
};
