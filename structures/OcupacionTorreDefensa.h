#pragma once
// The defence tower's troops: troops that fight at range put their soldiers on the tower's places,
// the others are hidden inside. The first troop in gives the tower its side, which lasts until
// the tower is empty. Troops leave in front of the tower, soldier by soldier, from its entry
// point.
#include <cstdint>

#include "structures/Ocupacion.h"

class CCivilizacion;

class COcupacionTorreDefensa : public COcupacion {
public:
    ~COcupacionTorreDefensa() override;

    // Of the tower: its places and entry point, its troop limit (*MAX_TROPAS), no owner. 0, or
    // the error of the base's initialisation.
    int Init(CEstructura* torre);
    // Kills whoever is still inside, then the base's release.
    void End();

    // --- the carrier's operations ---
    // The troops inside are put in their places while that is pending; an empty tower is
    // nobody's. Then the base's step.
    void Actualizar() override;
    void MeterTropa(CTropa* tropa, bool tortuga) override;
    void SacarTropa(int32_t idTropa, bool* tortuga) override;
    bool EstaVacia() const override { return DarNumeroTropas() == 0; }
    int32_t DarTipo() const override { return OCUPACION_TORRE_DEFENSA; }
    void RetenerContenedor(bool retener) override;
    // A fighting troop (a weapon; no centurion, medic or explorer) that fits, while there is room
    // and nobody else boards or leaves.
    bool PuedeEntrar(const CTropa* tropa) const override;
    bool EstaLlena() const override { return DarNumeroTropas() == limiteTropas; }
    // The tower's exit point.
    void DarPuntoEmbarque2D(TVector2D* punto) const override;
    void PrepararSalida(CTropa* tropa, TVector3* punto, bool* ok) override;
    bool CalcularPuntoSalida(TVector3* punto) override;
    bool EsFija() const override { return true; }
    void PonerDuenyo(int32_t idCivilizacion) override { idDuenyo = idCivilizacion; }
    void PasoSalidaUnidad(CUnidad* unidad, bool* todas) override;
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;
    // The carried troop whose weapon does least damage; a melee troop wins a tie against one
    // that fights at range.
    CTropa* ElegirOcupante() override;
    void ListarOcupantes(CLista<CTropa*>* lista) override;
    void RecolocarTropa(CTropa* tropa) override;
    bool HayPlazaOcupada() const override;
    void VaciarPlazas() override;
    void TropaEliminada(CUnidad* unidad, CTropa* tropa) override;

    // --- the tower's own ---
    // The world's civilization of the owner id, else the neutral one.
    CCivilizacion* DarCivilizacionTorre() const;
    // The tower shows no damage and some place is free.
    bool HayPlazaLibreTorre() const;
    void LiberarPlazaTorre(int32_t idUnidad);

    int32_t DarIdDuenyo() const { return idDuenyo; }
    int32_t DarLimiteTropas() const { return limiteTropas; }
    bool RecolocacionPendiente() const { return recolocacionPendiente != 0; }

private:
    // Steps of Actualizar.
    void ColocarOcupantesTorre();
    void ColocarTropa(CTropa* tropa);
    void SubirAPlazas(CTropa* tropa);
    void OcultarDentro(CTropa* tropa);
    // The soldiers on places that fell below the tower's floor go back up.
    void DevolverAPlazas();
    // Every soldier of the troop gets the tower as its carrier.
    void AsignarTorre(CTropa* tropa) const;
    TVector2D PosicionPlaza(int32_t i) const;
    void PonerEnPlaza(CUnidad* unidad, int32_t i);
    // Whether the leaving troop can stand at the point.
    bool SalidaValida(const TVector3& punto) const;

    uint8_t recolocacionPendiente = 0;
    int32_t limiteTropas = 0;
    int32_t idDuenyo = -1;
};
