#pragma once
// A ram troop batters a gate or another structure. It walks to a waiting point in front of the
// structure, then repeats a charge: back off to the run-up point, run at the strike point, land
// one blow of the ram's weapon and play the strike, until the structure is down for the troop's
// player (a gate: open for it). At a fallen gate the ram drives on through the gateway. Only one
// ram works a structure at a time: the troops working it are its list of registered attackers,
// and a ram that finds another there backs away and waits until that one's action has ended.
#include <cstdint>

#include "base/Vector2D.h"
#include "combat/actions/Accion.h"

class CEstructura;

// Bits of the ram's own flag word.
enum : int32_t {
    ARIETE_GOLPEADO = 0x1,      // struck during the current charge
    ARIETE_PRIMERA = 0x2,       // first approach: the run-up point is still ahead
    ARIETE_DERRIBADA = 0x4,     // the structure fell to this action's own blow
    ARIETE_PUNTOS = 0x8,        // the run-up and strike points are set
    ARIETE_TERMINADA = 0x10,    // finished
};

// Steps.
enum : int32_t {
    PASO_ARIETE_ESPERA = 0,     // another ram works the structure
    PASO_ARIETE_CARRERILLA = 1, // approach, or back off to the run-up point
    PASO_ARIETE_CARGA = 2,      // the run at the strike point
    PASO_ARIETE_GOLPE = 3,      // the strike plays
};

class CAccionPuerta : public CAccion {
public:
    ~CAccionPuerta() override;

    // The troop starts on the structure. 0; Init's failure, or 1 without a structure.
    [[nodiscard]] int Iniciar(CTropa* tropa, CEstructura* estructura);
    // Lets the troop's movement turn with its route again, drops the charge ramp unless the
    // structure fell to the blow, stops an unfinished troop and takes it off the structure.
    void End() override;
    bool Actualizar() override;
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;
    int32_t DarTipo() const override;

    int32_t DarIdEstructura() const { return idEstructura; }
    const TVector2D& DarPuntoCarrerilla() const { return puntoCarrerilla; }
    const TVector2D& DarPuntoGolpe() const { return puntoGolpe; }
    const TVector2D& DarPuntoEspera() const { return puntoEspera; }
    int32_t DarFlagsAriete() const { return flagsAriete; }

private:
    CEstructura* DarEstructura() const;
    CUnidad* DarMaquina() const;
    int DarJugador() const;
    bool EsPuerta(const CEstructura* estructura) const;
    bool AbiertaPara(const CEstructura* estructura) const;
    // Down as the troop's player knows it: no hit points left, or a gate open for it.
    bool Caida(const CEstructura* estructura) const;
    // Whether a ram troop other than this one is registered at the structure.
    bool HayOtroAriete(const CEstructura* estructura) const;

    void CalcularEspera(const CEstructura* estructura);
    void CalcularPuntosCarga(const CEstructura* estructura);
    // Out of the working ram's way, to a free point beyond the waiting point.
    void Apartarse(const CEstructura* estructura);

    // The steps of one tick; true once finished.
    bool Pasos();
    bool PasoCarrerilla(CEstructura* estructura, CUnidad* maquina, bool quieta);
    bool PasoCarga(CEstructura* estructura, CUnidad* maquina, bool quieta);
    void PasoGolpe(CUnidad* maquina);
    // The one blow of a charge; true when the structure fell.
    bool Golpe(CEstructura* estructura);
    void TrasCaida(const CEstructura* estructura);

    void Mover(const TVector2D& punto);
    void MarcarOrdenCerebro();

    int32_t idEstructura = -1;
    TVector2D puntoCarrerilla;
    TVector2D puntoGolpe;
    TVector2D puntoEspera;
    int32_t flagsAriete = 0;
};
