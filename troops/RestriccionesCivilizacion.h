#pragma once
// A civilization's restrictions: an ordered list of records, each forbidding or allowing one
// order (by its code in the game's order table) for a unit type, a structure type, an ability,
// or in general. Mission scripts fill it; the troop checks, the training checks and the orders
// panel ask it before they offer or accept an order. The first record that answers a question
// decides it, so lifting a restriction puts an allowing record in front instead of deleting one.
#include <cstdint>

#include "base/Lista.h"
#include "orders/CodificadorOrdenes.h"

class CArchivo;
class CCivilizacion;
class CContextoSerializacion;
struct TDefEstructura;
struct TDefHabilidad;
struct TDefUnidad;

// Codes of the game's order table that the simulation asks about; training and building are
// asked by their order types' own names.
constexpr int32_t ORDEN_ROMPER_TROPA_RESTRINGIDA = 4;
constexpr int32_t ORDEN_CONSTRUIR_GUARNICION_RESTRINGIDA = 13;
constexpr int32_t ORDEN_UNIR_TROPAS_RESTRINGIDA = 15;
constexpr int32_t ORDEN_DISTRIBUIR_TROPAS_RESTRINGIDA = 16;
constexpr int32_t ORDEN_REPARAR_RESTRINGIDA = 41;
constexpr int32_t ORDEN_TRANSFORMAR_A_LIGERA_RESTRINGIDA = 42;
constexpr int32_t ORDEN_TRANSFORMAR_A_CENTURION_RESTRINGIDA = 61;

struct TRestriccion {
    int32_t codigo = 0;
    uint8_t permitido = 0;
    TDefEstructura* defEstructura = nullptr;
    TDefHabilidad* habilidad = nullptr;
    TDefUnidad* defUnidad = nullptr;

    // The same code and the same three objects.
    bool Coincide(int32_t otroCodigo, const TDefUnidad* unidad, const TDefEstructura* estructura,
                  const TDefHabilidad* otraHabilidad) const;
    // No object: the record speaks for every object of its code.
    bool EsGeneral() const { return !defEstructura && !habilidad && !defUnidad; }
};

class CRestriccionesCivilizacion {
public:
    CRestriccionesCivilizacion() = default;
    ~CRestriccionesCivilizacion() { End(); }
    CRestriccionesCivilizacion(const CRestriccionesCivilizacion&) = delete;
    CRestriccionesCivilizacion& operator=(const CRestriccionesCivilizacion&) = delete;

    // Ends any previous state; then empty, for that owner.
    void Init(CCivilizacion* duenya);
    // Frees every record; nothing when not initialised.
    void End();

    // Each change asks the owner's in-game interface, when there is one, to refresh its
    // selection panel.
    // A forbidding record at the tail. 1 when out of memory (nothing changes), else 0.
    [[nodiscard]] int Introducir(int32_t codigo, TDefUnidad* defUnidad,
                                 TDefEstructura* defEstructura, TDefHabilidad* habilidad);
    // The first exactly matching record, or a new one when none matches, becomes an allowing
    // record at the head. 1 when out of memory (nothing changes), else 0.
    [[nodiscard]] int Quitar(int32_t codigo, TDefUnidad* defUnidad, TDefEstructura* defEstructura,
                             TDefHabilidad* habilidad);
    // Whether the first record that answers the question forbids it: a record matching exactly,
    // a general record of the code, or any record of the code when the question itself is
    // general. False when no record answers.
    bool EstaRestringido(int32_t codigo, const TDefUnidad* defUnidad,
                         const TDefEstructura* defEstructura,
                         const TDefHabilidad* habilidad) const;

    // A count, then per record its code, its allow byte and its three definitions by name.
    // Loading empties the list first and keeps the records read before a failure. 0 or the
    // first error; a definition name the registry does not know is an error.
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto);

    bool EstaInicializada() const { return inicializada != 0; }
    CCivilizacion* DarCivilizacion() const { return civilizacion; }
    const CLista<TRestriccion*>& DarRegistros() const { return registros; }

private:
    void LiberarRegistros();
    void RefrescarSeleccion() const;
    // A new record with those values, or null when out of memory.
    static TRestriccion* CrearRegistro(int32_t codigo, TDefUnidad* defUnidad,
                                       TDefEstructura* defEstructura, TDefHabilidad* habilidad);
    int Guardar(CArchivo* archivo, CContextoSerializacion* contexto);
    int Cargar(CArchivo* archivo, CContextoSerializacion* contexto);
    // The record's fields after its code, in either direction.
    static void SerializarRegistro(CArchivo* archivo, CContextoSerializacion* contexto,
                                   int* resultado, TRestriccion* registro);

    uint8_t inicializada = 0;
    CLista<TRestriccion*> registros;
    CCivilizacion* civilizacion = nullptr;
};
