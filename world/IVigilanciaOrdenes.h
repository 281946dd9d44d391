#pragma once
// The order watches a mission script registers with the player's interface: each sets a script
// bool handle once the player's orders or interface report an event of its code that passes its
// filter. The interface keeps the list; the script reaches it through the interface.
#include <cstdint>

struct TDefEstructura;
struct TDefHabilidad;
struct TDefUnidad;

// The event codes of the watches: the watcher built-ins register them; the game manager fires
// those below 20 for an executed order (the troops for the queued player orders they start), the
// interface 20 to 23, the world 24 and the training structures 25. Saved games keep them.
enum TCodigoVigilancia : int32_t {
    VIGILAR_GUARNICION = 0,
    VIGILAR_MOVER = 1,           // a move from a click (option 0x10)
    VIGILAR_MOVER_ACTITUD = 2,   // a move without option 0x10
    VIGILAR_MOVER_ORIENTAR = 3,  // a move with option 0x20, besides 1 or 2
    VIGILAR_ATACAR = 4,
    VIGILAR_ORIENTAR = 5,
    VIGILAR_LIGERA = 6,
    VIGILAR_CENTURION = 7,
    VIGILAR_MANTENER = 8,
    VIGILAR_LIBRE = 9,
    VIGILAR_DEFENSIVA = 10,
    VIGILAR_OFENSIVA = 11,
    VIGILAR_PROTEGER_ZONA = 12,
    VIGILAR_PROTEGER_TROPA = 13,
    VIGILAR_UNIR = 14,
    VIGILAR_DISTRIBUIR = 15,
    VIGILAR_ROMPER = 16,
    VIGILAR_CURAR = 17,
    VIGILAR_CORRER = 18,     // a running move from a click (options 0x10 and 0x1)
    VIGILAR_HABILIDAD = 19,  // with the ability's name
    VIGILAR_SELECCION = 20,
    VIGILAR_CAJA = 21,
    VIGILAR_RECUPERAR_GRUPO = 22,
    VIGILAR_ASIGNAR_GRUPO = 23,
    VIGILAR_CONSTRUCCION = 24,
    VIGILAR_ENTRENAMIENTO = 25,
};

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
