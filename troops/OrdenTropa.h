#pragma once
// The one record in which every order reaches a troop's or a soldier's order controller. The same
// 296 bytes are queued, saved, sent over the network and recorded, so the layout below is a wire
// format: every field has a fixed width and place, and the two padding bytes are a field of their
// own so they are zero like the rest.
#include <cstddef>
#include <cstdint>

class CArchivo;
class CContextoSerializacion;

// Troop order codes. Codes 4 to 9, 18, 20, 43 and 49 have no case of their own: they run only the
// controller's common prologue.
constexpr int32_t OT_MOVER = 2;
constexpr int32_t OT_MOVER_ORIENTADO = 3;
constexpr int32_t OT_ACOPLAR_MURALLA = 10;
constexpr int32_t OT_POSTURA = 11;
constexpr int32_t OT_CRUZAR_PUERTA = 12;
constexpr int32_t OT_SUBIR_MURALLA = 13;
constexpr int32_t OT_REPARAR = 14;
constexpr int32_t OT_COLOCAR = 15;
constexpr int32_t OT_HABILIDAD = 16;
constexpr int32_t OT_HABILIDAD_MURALLA = 17;
constexpr int32_t OT_IR_A_TROPA = 19;
constexpr int32_t OT_FORMACION = 21;
constexpr int32_t OT_CONSTRUIR = 22;
constexpr int32_t OT_CONSTRUIR_GUARNICION = 23;
constexpr int32_t OT_ABORTAR_CONSTRUCCION = 24;
constexpr int32_t OT_TRANSFORMAR_LIGERA = 25;
constexpr int32_t OT_TRANSFORMAR_CENTURION = 26;
constexpr int32_t OT_PATRULLAR = 27;
constexpr int32_t OT_PROTEGER_TROPA = 28;
constexpr int32_t OT_PROTEGER_ZONA = 29;
constexpr int32_t OT_ATACAR = 30;
constexpr int32_t OT_ATACAR_PRADERA = 31;
constexpr int32_t OT_FORMACION_SIGUIENTE = 32;
constexpr int32_t OT_ANYADIR_UNIDADES = 33;
constexpr int32_t OT_RECOLOCAR = 34;
constexpr int32_t OT_SACAR_ESPECIAL = 35;
constexpr int32_t OT_ROMPER_TROPA = 36;
constexpr int32_t OT_REGRESAR_FAMILIARES = 37;
constexpr int32_t OT_ENTRAR_ESTRUCTURA = 38;
constexpr int32_t OT_UNIR_TROPA = 39;
constexpr int32_t OT_UNIR_ESPECIAL = 40;
constexpr int32_t OT_SACAR_TROPAS_CONTENEDOR = 41;
constexpr int32_t OT_MARCAR_SALIDA_CONTENEDOR = 42;
constexpr int32_t OT_ABRIR_PUENTE_CONTENEDOR = 44;
constexpr int32_t OT_SELECCION_SIMPLE_CONTENEDOR = 45;
constexpr int32_t OT_SELECCION_GRUPO_CONTENEDOR = 46;
constexpr int32_t OT_PUNTO_RUTA = 47;
constexpr int32_t OT_MANTENER_POSICION = 48;
constexpr int32_t OT_MOVER_LIBREMENTE = 49;
constexpr int32_t OT_ACTITUD = 50;
constexpr int32_t OT_CURAR_TROPA = 51;
constexpr int32_t OT_ORIENTAR = 52;

// The stored and sent size of a record, and the room of its name with the terminator.
constexpr int32_t kTamOrdenTropa = 296;
constexpr int32_t kTamNombreOrden = 256;

struct TOrdenTropa {
    int32_t codigo = 0;
    float x = 0.0f;
    float z = 0.0f;
    // A heading for codes 3 and 22; kept as its 4 bytes whatever it holds.
    float extra = 0.0f;
    float parametro = 0.0f;
    int32_t valor = 0;
    int32_t reservado = 0;
    int32_t tipoAccion = 0;
    uint8_t bandera = 0;
    uint8_t notificar = 0;
    uint8_t relleno[2] = {};
    uint32_t opciones = 0;
    char nombre[kTamNombreOrden] = {};

    // Save and load: a block step, the fields up to the options, a block step, the name as a text
    // and two block steps. 1 without an archive or a context, or when a step fails.
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto);

    // The 296 bytes of the wire form, field by field, little-endian.
    void EscribirBytes(uint8_t* destino) const;
    // A record from the wire form. The name is cut at its last byte, so a record from outside
    // always holds a terminated name.
    void LeerBytes(const uint8_t* origen);
};

static_assert(sizeof(TOrdenTropa) == kTamOrdenTropa);
static_assert(offsetof(TOrdenTropa, codigo) == 0);
static_assert(offsetof(TOrdenTropa, x) == 4);
static_assert(offsetof(TOrdenTropa, z) == 8);
static_assert(offsetof(TOrdenTropa, extra) == 12);
static_assert(offsetof(TOrdenTropa, parametro) == 16);
static_assert(offsetof(TOrdenTropa, valor) == 20);
static_assert(offsetof(TOrdenTropa, reservado) == 24);
static_assert(offsetof(TOrdenTropa, tipoAccion) == 28);
static_assert(offsetof(TOrdenTropa, bandera) == 32);
static_assert(offsetof(TOrdenTropa, notificar) == 33);
static_assert(offsetof(TOrdenTropa, relleno) == 34);
static_assert(offsetof(TOrdenTropa, opciones) == 36);
static_assert(offsetof(TOrdenTropa, nombre) == 40);
