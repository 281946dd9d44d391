#pragma once
// The one place that knows the byte layout of every order. Each order type has one operation that
// either writes the order into a message (header, type byte, fields, selection) or reads its
// fields back after the caller has taken the header and the type byte, so writer and reader can
// never disagree. Reading never fails on a short message: a missing field reads as zero, a missing
// selection as empty.
#include <cstdint>

#include "base/Lista.h"
#include "base/Texto.h"
#include "base/Vector2D.h"
#include "troops/OrdenTropa.h"

class CBufferMensaje;
class CMundo;

// The message type of an order in the network form.
constexpr uint8_t MSG_ORDEN = 4;
// Orders start in a buffer of this size, so an order never grows its buffer in practice.
constexpr int32_t kTamMensajeOrden = 256;
// Room of the names an order carries, and of the chat text, with the terminator.
constexpr int32_t kTamNombreOrdenRed = 256;
constexpr int32_t kTamTextoChat = 1024;
// A selection travels with its count in one byte.
constexpr int32_t kMaxEntradasSeleccion = 255;

enum TTipoOrden : int32_t {
    ORDEN_MOVER_TROPAS = 0,
    ORDEN_ATACAR = 1,
    ORDEN_ATACAR_PRADERA = 2,
    ORDEN_TRANSPORTE = 3,
    ORDEN_ROMPER_TROPA = 4,
    ORDEN_VARIAR_UNIDADES = 5,
    ORDEN_AVISO_MAPA = 6,
    ORDEN_RECOLOCAR = 7,
    ORDEN_ENCOLAR_MOV = 8,
    ORDEN_QUITAR_PUNTO_RUTA = 9,
    ORDEN_CAMBIO_FORMA_SIGUIENTE = 10,
    ORDEN_UNIR_ESPECIAL = 11,
    ORDEN_UNIR_MAQUINA = 12,
    ORDEN_CONSTRUIR_GUARNICION = 13,
    ORDEN_INTERACTUAR_ESTRUCTURA = 14,
    ORDEN_UNIR_TROPAS = 15,
    ORDEN_DISTRIBUIR_TROPAS = 16,
    ORDEN_GESTION_ESTRUCTURAS = 17,
    ORDEN_SACAR_TROPAS_CONTENEDOR = 18,
    ORDEN_MARCAR_SALIDA_CONTENEDOR = 19,
    ORDEN_ABRIR_PUENTE_CONTENEDOR = 20,
    ORDEN_ORIENTAR_TROPAS = 21,
    ORDEN_CAMBIO_FORMA_GRUPO = 22,
    ORDEN_PROTEGER_ZONA = 23,
    ORDEN_NINGUNA = 24,
    ORDEN_PROTEGER_TROPA = 25,
    ORDEN_SACAR_ESPECIAL = 26,
    ORDEN_PAUSA = 27,
    ORDEN_PASO = 28,
    ORDEN_PATRULLAR = 29,
    ORDEN_AVISO_MAPA_ALIADOS = 30,
    ORDEN_HOLD_POSITION = 31,
    ORDEN_MOVER_LIBREMENTE = 32,
    ORDEN_ENGANCHAR_MURALLA = 33,
    ORDEN_EMBESTIR = 34,
    ORDEN_ENTRENAR_TROPAS = 35,
    ORDEN_ENCOLAR_ENTRENAMIENTO = 36,
    ORDEN_ABORTAR_ENTRENAMIENTO = 37,
    ORDEN_DESENCOLAR_ENTRENAMIENTO = 38,
    ORDEN_REDUCIR_ENTRENAMIENTO = 39,
    ORDEN_RALLY_POINT = 40,
    ORDEN_REPARAR = 41,
    ORDEN_TRANSFORMAR_A_LIGERA = 42,
    ORDEN_CONSTRUIR = 43,
    ORDEN_CONTINUAR_CONSTRUCCION = 44,
    ORDEN_ABORTAR_CONSTRUCCION = 45,
    ORDEN_SOLICITAR_ALIANZA = 46,
    ORDEN_ROMPER_ALIANZA = 47,
    ORDEN_CREAR_ALIANZA = 48,
    ORDEN_EJECUTAR_HABILIDAD = 49,
    ORDEN_EJECUTAR_HABILIDAD_MURALLA = 50,
    ORDEN_CANCELAR_HABILIDAD = 51,
    ORDEN_COMPLETA_ESPECIAL = 52,
    ORDEN_REGRESAR_FAMILIAR = 53,
    ORDEN_SACAR_TROPA_ESPECIAL = 54,
    ORDEN_SELECCION_SIMPLE_CONTENEDOR = 55,
    ORDEN_SELECCION_GRUPO_CONTENEDOR = 56,
    ORDEN_ENCOLAR_ORDEN = 57,
    ORDEN_CAMBIO_ACTITUD = 58,
    ORDEN_PONER_CORRIENDO = 59,
    ORDEN_EXPLORAR = 60,
    ORDEN_TRANSFORMAR_A_CENTURION = 61,
    ORDEN_CURAR_TROPA = 62,
    ORDEN_ACTIVAR_HABILIDAD = 63,
    ORDEN_MARCAR_TROPAS = 64,
    ORDEN_MENSAJE_CHAT = 65,
    ORDEN_ABANDONO_JUGADOR = 66,
    ORDEN_CEDER_TROPAS = 67,
    ORDEN_FIN_SECUENCIA = 68,
};

// Entry kinds of a selection: a soldier stands for its troop.
constexpr int32_t ENTRADA_UNIDAD = 0;
constexpr int32_t ENTRADA_TROPA = 1;
constexpr int32_t ENTRADA_ESTRUCTURA = 2;

// One selected entity. Entries are allocated one by one; the list's owner frees them
// (CCodificadorOrdenes::LiberarSeleccion for a list read from a message).
struct TEntradaSeleccion {
    int32_t id = 0;
    int32_t tipo = 0;
};
using TListaSeleccion = CLista<TEntradaSeleccion*>;

// The order-name table the script's restrictions look names up in: codes 0 to 62 but 2 and 38.
constexpr int kNumNombresOrdenes = 61;
extern const TValorNombre kNombresOrdenes[kNumNombresOrdenes];

// The fields of any order, for code that handles orders by their type alone (skipping, checking
// a message whole). Each type uses the fields its operation names.
struct TValoresOrden {
    TVector2D punto;
    int32_t id = 0;
    int32_t flags = 0;
    int32_t corto = 0;
    int32_t entero = 0;
    float real = 0.0f;
    float otroReal = 0.0f;
    bool logico = false;
    uint8_t byte = 0;
    uint8_t otroByte = 0;
    char nombre[kTamNombreOrdenRed] = {};
    char16_t texto[kTamTextoChat] = {};
    char16_t nombreAncho[kTamNombreOrdenRed] = {};
    char16_t otroNombreAncho[kTamNombreOrdenRed] = {};
    TOrdenTropa orden;
};

class CCodificadorOrdenes {
public:
    // Ends a previous use; sender 0; the header form (recording: the sequence-record header) and
    // the world whose tick a record carries (null: no game, no record header). Returns 0.
    int32_t Init(bool grabando, const CMundo* mundo = nullptr);
    // Clears the initialised flag; whether it was set.
    bool End();

    void PonerEmisor(uint8_t jugador) { emisor = jugador; }
    uint8_t DarEmisor() const { return emisor; }
    bool EstaGrabando() const { return grabando; }
    bool EstaInicializado() const { return inicializado; }

    // The network form starts the buffer anew for kTamMensajeOrden bytes, then writes MSG_ORDEN
    // and the sender; the recording form appends 0 and the world tick twice while a game runs.
    // 1 when the buffer could not be started.
    [[nodiscard]] int32_t EscribirCabecera(CBufferMensaje* buffer) const;
    // The selection as a count byte and per entry a kind byte and a 32-bit id. At most
    // kMaxEntradasSeleccion entries travel; a null list travels as empty.
    static void EscribirSeleccion(CBufferMensaje* buffer, TListaSeleccion* lista);
    // Empties the list (its entries are not freed) and appends a new entry per entry read; a null
    // list only steps over the selection. 1 when the message ends inside it or memory runs out.
    static int32_t LeerSeleccion(CBufferMensaje* buffer, TListaSeleccion* lista);
    // Frees every entry and node of a list read by LeerSeleccion.
    static void LiberarSeleccion(TListaSeleccion* lista);

    // One operation per order type: the field values in the order's order, its selection when it
    // has one, the buffer and the direction. 0, or 1 when the message was short (the missing
    // fields read as zero) or the write was lost (the buffer is then marked and must not be
    // sent).
    int32_t CodificarMoverTropas(TVector2D* destino, int32_t* flags, int32_t* muralla,
                                 float* orientacion, float* valor, TListaSeleccion* seleccion,
                                 CBufferMensaje* buffer, bool escribir);
    int32_t CodificarAtacar(int32_t* objetivo, int32_t* flags, TListaSeleccion* seleccion,
                            CBufferMensaje* buffer, bool escribir);
    int32_t CodificarAtacarPradera(int32_t* pradera, TVector2D* punto, int32_t* flags,
                                   TListaSeleccion* seleccion, CBufferMensaje* buffer,
                                   bool escribir);
    int32_t CodificarTransporte(TVector2D* punto, TListaSeleccion* seleccion,
                                CBufferMensaje* buffer, bool escribir);
    int32_t CodificarRomperTropa(bool* valor, TListaSeleccion* seleccion, CBufferMensaje* buffer,
                                 bool escribir);
    int32_t CodificarVariarUnidades(int32_t* unidades, TListaSeleccion* seleccion,
                                    CBufferMensaje* buffer, bool escribir);
    int32_t CodificarAvisoMapa(uint8_t* civilizacion, TVector2D* punto, CBufferMensaje* buffer,
                               bool escribir);
    int32_t CodificarRecolocar(TListaSeleccion* seleccion, CBufferMensaje* buffer, bool escribir);
    int32_t CodificarEncolarMov(TVector2D* punto, int32_t* muralla, int32_t* flags,
                                TListaSeleccion* seleccion, CBufferMensaje* buffer, bool escribir);
    int32_t CodificarQuitarPuntoRuta(TVector2D* punto, int32_t* valor, TListaSeleccion* seleccion,
                                     CBufferMensaje* buffer, bool escribir);
    int32_t CodificarCambioFormaSiguiente(TListaSeleccion* seleccion, CBufferMensaje* buffer,
                                          bool escribir);
    int32_t CodificarUnirEspecial(int32_t* ente, int32_t* flags, TListaSeleccion* seleccion,
                                  CBufferMensaje* buffer, bool escribir);
    int32_t CodificarUnirMaquina(int32_t* maquina, int32_t* flags, TListaSeleccion* seleccion,
                                 CBufferMensaje* buffer, bool escribir);
    int32_t CodificarConstruirGuarnicion(int32_t* estructura, int32_t* flags,
                                         TListaSeleccion* seleccion, CBufferMensaje* buffer,
                                         bool escribir);
    int32_t CodificarInteractuarEstructura(int32_t* estructura, int32_t* flags,
                                           TListaSeleccion* seleccion, CBufferMensaje* buffer,
                                           bool escribir);
    int32_t CodificarUnirTropas(int32_t* valor, TListaSeleccion* seleccion, CBufferMensaje* buffer,
                                bool escribir);
    int32_t CodificarDistribuirTropas(int32_t* valor, TListaSeleccion* seleccion,
                                      CBufferMensaje* buffer, bool escribir);
    int32_t CodificarGestionEstructuras(int32_t* estructura, uint8_t* accion,
                                        CBufferMensaje* buffer, bool escribir);
    int32_t CodificarSacarTropasContenedor(TListaSeleccion* seleccion, CBufferMensaje* buffer,
                                           bool escribir);
    int32_t CodificarMarcarSalidaContenedor(TListaSeleccion* seleccion, CBufferMensaje* buffer,
                                            bool escribir);
    int32_t CodificarAbrirPuenteContenedor(TListaSeleccion* seleccion, CBufferMensaje* buffer,
                                           bool escribir);
    int32_t CodificarOrientarTropas(TVector2D* punto, TListaSeleccion* seleccion,
                                    CBufferMensaje* buffer, bool escribir);
    int32_t CodificarCambioFormaGrupo(char* formacion, TListaSeleccion* seleccion,
                                      CBufferMensaje* buffer, bool escribir);
    int32_t CodificarProtegerZona(TVector2D* punto, int32_t* flags, TListaSeleccion* seleccion,
                                  CBufferMensaje* buffer, bool escribir);
    int32_t CodificarProtegerTropa(int32_t* tropa, int32_t* flags, TListaSeleccion* seleccion,
                                   CBufferMensaje* buffer, bool escribir);
    int32_t CodificarSacarEspecial(int32_t* unidad, CBufferMensaje* buffer, bool escribir);
    int32_t CodificarPausa(bool* pausa, CBufferMensaje* buffer, bool escribir);
    int32_t CodificarPaso(CBufferMensaje* buffer, bool escribir);
    // The empty order of a player with nothing to send in a turn: its header and type alone.
    int32_t CodificarNinguna(CBufferMensaje* buffer, bool escribir);
    int32_t CodificarPatrullar(TVector2D* punto, int32_t* valor, int32_t* flags,
                               TListaSeleccion* seleccion, CBufferMensaje* buffer, bool escribir);
    int32_t CodificarAvisoMapaAliados(uint8_t* civilizacion, TVector2D* punto,
                                      CBufferMensaje* buffer, bool escribir);
    int32_t CodificarHoldPosition(bool* mantener, TListaSeleccion* seleccion,
                                  CBufferMensaje* buffer, bool escribir);
    int32_t CodificarMoverLibremente(TListaSeleccion* seleccion, CBufferMensaje* buffer,
                                     bool escribir);
    int32_t CodificarEngancharMuralla(TVector2D* punto, int32_t* valor, TListaSeleccion* seleccion,
                                      CBufferMensaje* buffer, bool escribir);
    int32_t CodificarEntrenarTropas(char* tipoTropa, TListaSeleccion* seleccion,
                                    CBufferMensaje* buffer, bool escribir);
    int32_t CodificarEncolarEntrenamiento(char* tipoTropa, TListaSeleccion* seleccion,
                                          CBufferMensaje* buffer, bool escribir);
    int32_t CodificarAbortarEntrenamiento(int32_t* posicion, TListaSeleccion* seleccion,
                                          CBufferMensaje* buffer, bool escribir);
    int32_t CodificarDesencolarEntrenamiento(int32_t* posicion, TListaSeleccion* seleccion,
                                             CBufferMensaje* buffer, bool escribir);
    int32_t CodificarReducirEntrenamiento(char* tipoTropa, TListaSeleccion* seleccion,
                                          CBufferMensaje* buffer, bool escribir);
    int32_t CodificarRallyPoint(TVector2D* punto, int32_t* civilizacion, TListaSeleccion* seleccion,
                                CBufferMensaje* buffer, bool escribir);
    int32_t CodificarReparar(int32_t* ente, int32_t* flags, TListaSeleccion* seleccion,
                             CBufferMensaje* buffer, bool escribir);
    int32_t CodificarTransformarALigera(bool* valor, TListaSeleccion* seleccion,
                                        CBufferMensaje* buffer, bool escribir);
    int32_t CodificarConstruir(char* tipo, TVector2D* punto, float* valor, int32_t* flags,
                               TListaSeleccion* seleccion, CBufferMensaje* buffer, bool escribir);
    int32_t CodificarContinuarConstruccion(int32_t* estructura, int32_t* flags,
                                           TListaSeleccion* seleccion, CBufferMensaje* buffer,
                                           bool escribir);
    int32_t CodificarAbortarConstruccion(TListaSeleccion* seleccion, CBufferMensaje* buffer,
                                         bool escribir);
    int32_t CodificarSolicitarAlianza(uint8_t* civilizacion, uint8_t* otra, CBufferMensaje* buffer,
                                      bool escribir);
    int32_t CodificarRomperAlianza(uint8_t* civilizacion, uint8_t* otra, CBufferMensaje* buffer,
                                   bool escribir);
    int32_t CodificarCrearAlianza(uint8_t* civilizacion, uint8_t* otra, CBufferMensaje* buffer,
                                  bool escribir);
    int32_t CodificarEjecutarHabilidad(char* habilidad, int32_t* objetivo, TVector2D* punto,
                                       int32_t* flags, TListaSeleccion* seleccion,
                                       CBufferMensaje* buffer, bool escribir);
    int32_t CodificarEjecutarHabilidadMuralla(char* habilidad, TVector2D* punto, int32_t* flags,
                                              TListaSeleccion* seleccion, CBufferMensaje* buffer,
                                              bool escribir);
    int32_t CodificarCancelarHabilidad(char* habilidad, TListaSeleccion* seleccion,
                                       CBufferMensaje* buffer, bool escribir);
    int32_t CodificarCompletaEspecial(TListaSeleccion* seleccion, CBufferMensaje* buffer,
                                      bool escribir);
    int32_t CodificarRegresarFamiliar(TListaSeleccion* seleccion, CBufferMensaje* buffer,
                                      bool escribir);
    int32_t CodificarSacarTropaEspecial(int32_t* tropa, TListaSeleccion* seleccion,
                                        CBufferMensaje* buffer, bool escribir);
    int32_t CodificarSeleccionSimpleContenedor(int32_t* tropa, bool* valor,
                                               TListaSeleccion* seleccion, CBufferMensaje* buffer,
                                               bool escribir);
    int32_t CodificarSeleccionGrupoContenedor(int32_t* tropa, bool* valor,
                                              TListaSeleccion* seleccion, CBufferMensaje* buffer,
                                              bool escribir);
    int32_t CodificarEncolarOrden(TOrdenTropa* orden, TListaSeleccion* seleccion,
                                  CBufferMensaje* buffer, bool escribir);
    int32_t CodificarCambioActitud(bool* defensiva, TListaSeleccion* seleccion,
                                   CBufferMensaje* buffer, bool escribir);
    int32_t CodificarPonerCorriendo(bool* correr, TListaSeleccion* seleccion,
                                    CBufferMensaje* buffer, bool escribir);
    int32_t CodificarExplorar(TListaSeleccion* seleccion, CBufferMensaje* buffer, bool escribir);
    int32_t CodificarTransformarACenturion(bool* valor, TListaSeleccion* seleccion,
                                           CBufferMensaje* buffer, bool escribir);
    int32_t CodificarCurarTropa(int32_t* tropa, int32_t* flags, TListaSeleccion* seleccion,
                                CBufferMensaje* buffer, bool escribir);
    int32_t CodificarActivarHabilidad(char* habilidad, bool* anyadir, TListaSeleccion* seleccion,
                                      CBufferMensaje* buffer, bool escribir);
    int32_t CodificarMarcarTropas(bool* valor, TListaSeleccion* seleccion, CBufferMensaje* buffer,
                                  bool escribir);
    int32_t CodificarMensajeChat(char16_t* texto, char16_t* civilizacion, char16_t* destinatario,
                                 int32_t* tipoChat, CBufferMensaje* buffer, bool escribir);
    int32_t CodificarAbandonoJugador(char16_t* jugador, CBufferMensaje* buffer, bool escribir);
    int32_t CodificarCederTropas(char16_t* jugador, char16_t* receptor, CBufferMensaje* buffer,
                                 bool escribir);
    int32_t CodificarFinSecuencia(CBufferMensaje* buffer, bool escribir);

    // The operation of that order type over the generic values. 1 also for a type without one
    // (the ramming order and unknown types).
    int32_t CodificarPorTipo(int32_t tipo, TValoresOrden* valores, TListaSeleccion* seleccion,
                             CBufferMensaje* buffer, bool escribir);
    // Steps over the fields and selection of one order of that type at the buffer's position, the
    // type byte already taken; the empty and the ramming order have no bytes. 1 for an unknown
    // type or a short message.
    [[nodiscard]] static int32_t SaltarOrden(CBufferMensaje* buffer, int32_t tipo);

private:
    int32_t CodificarSinCampos(int32_t tipo, CBufferMensaje* buffer, bool escribir);
    uint8_t emisor = 0;
    bool grabando = false;
    bool inicializado = false;
    const CMundo* mundo = nullptr;
};
