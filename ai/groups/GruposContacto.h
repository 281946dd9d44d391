#pragma once
// The contact clusters of a fight: the own troops of a cell area that are in combat, gathered by
// nearness, each with the enemies standing around it and the centurion and medic the support
// placement sends to it. Rebuilt at every smart combat pass and saved with the area.
#include <cstdint>

#include "base/Lista.h"

class CArchivo;
class CAreaCeldas;
class CContextoSerializacion;
class CMundo;
class CTropa;
class IRenderContext;

struct TGrupoContacto {
    // Creation order from 0.
    int32_t indice = 0;
    // The mean position of the members.
    float centroX = 0.0f;
    float centroZ = 0.0f;
    float radio = 8.0f;
    // Troop ids.
    CLista<int32_t> miembros;
    CLista<int32_t> enemigosCercanos;
    // Entity ids; -1 none.
    int32_t centurion = -1;
    int32_t medico = -1;
};

class CGruposContacto {
public:
    // Radius of a cluster and distance at which troops join one.
    static constexpr int32_t kRadio = 8;

    CGruposContacto() = default;
    ~CGruposContacto() { End(); }
    CGruposContacto(const CGruposContacto&) = delete;
    CGruposContacto& operator=(const CGruposContacto&) = delete;

    // No clusters, bound to the area and world, active. 0; 1, ended, when either is missing.
    [[nodiscard]] int Init(CAreaCeldas* nuevaArea, CMundo* nuevoMundo);
    // Frees the clusters; inactive.
    void End();
    // Binds the area and world again after a load.
    void Enlazar(CAreaCeldas* nuevaArea, CMundo* nuevoMundo);

    // The clusters again from the area's entries: the allied troops locked in an attack or shot
    // at by a firing ranged enemy, grouped by nearness (kRadio); each cluster lists the enemies
    // within kRadio of its centre.
    void Reconstruir();
    // Some cluster has that centurion (medic).
    bool EsCenturionAsignado(int32_t id) const;
    bool EsMedicoAsignado(int32_t id) const;

    const CLista<TGrupoContacto*>& DarGrupos() const { return grupos; }
    CLista<TGrupoContacto*>& DarGrupos() { return grupos; }
    static float DarRadio() { return static_cast<float>(kRadio); }

    // Each cluster as a flat filled circle.
    void DibujarDebug(IRenderContext* contexto) const;
    // The clusters (count, then each one's fields and lists); a load takes the world from the
    // context. 0, or 1 on any failure (a load then leaves no cluster).
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto);

    bool EstaActivo() const { return activo; }
    CAreaCeldas* DarArea() const { return area; }
    CMundo* DarMundo() const { return mundo; }

private:
    void Liberar();
    // The area's allied troops in combat, in entry order.
    void ListarTropasEnCombate(CLista<CTropa*>* tropas) const;
    void AnyadirGrupo(const CLista<CTropa*>& tropas);
    void BuscarEnemigosCercanos(const CTropa* primera, TGrupoContacto* grupo) const;
    [[nodiscard]] int SerializarGrupo(CArchivo* archivo, TGrupoContacto* grupo);

    bool activo = false;
    CLista<TGrupoContacto*> grupos;  // owned
    CAreaCeldas* area = nullptr;
    CMundo* mundo = nullptr;
};
