#pragma once
// The order watches a mission script registers with the player's interface: each sets a script
// bool handle once the player's orders or interface report an event of its code that passes its
// filter. The interface keeps the list; the script reaches it through the interface.
#include <cstdint>

struct TDefEstructura;
struct TDefHabilidad;
struct TDefUnidad;

class IVigilanciaOrdenes {
public:
    virtual ~IVigilanciaOrdenes() = default;

    // Appends a watch of the code for the handle (by its script number, looked up at each use so
    // a disposed handle is skipped), with the troop name (null: any) and one type filter (null:
    // any).
    virtual void VigilarTipoUnidad(int32_t codigo, int32_t handle, const char* tropa,
                                   const TDefUnidad* tipo) = 0;
    virtual void VigilarTipoEstructura(int32_t codigo, int32_t handle, const char* tropa,
                                       const TDefEstructura* tipo) = 0;
    virtual void VigilarHabilidad(int32_t codigo, int32_t handle, const char* tropa,
                                  const TDefHabilidad* habilidad) = 0;
    // Removes every watch that would set the handle.
    virtual void QuitarVigilancias(int32_t handle) = 0;
};
