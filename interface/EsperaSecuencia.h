#pragma once
// The synchronisation of a cut scene: a script puts the same synchronisation point into the
// camera's order queue (a wait mark) and into the voice-over queue; once both stand at it, both
// are released together and the script's waiting bool handle is set. It runs only while active,
// which follows the cinemascope.
#include <cstdint>

class CArchivo;
class CCamara;
class CColaLocuciones;
class CContextoSerializacion;
class CEntornoScript;
class CHandleBool;
class CMundo;

class CEsperaSecuencia {
public:
    // The camera and the voice-over queue it holds together. 0.
    int32_t Init(CCamara* camara, CColaLocuciones* locuciones);
    void End() { inicializada = false; }
    void AnyadirPuntoSincronia();
    // Keeps the handle (by its number) and sets it false.
    void PonerHandle(CHandleBool* handle);
    bool Listo() const;
    // One logic tick while active.
    void Paso();
    void PonerActiva(bool valor) { activa = valor; }
    bool EstaActiva() const { return activa; }
    int32_t DarPendientes() const { return pendientes; }
    // Where the handle is looked up; without one, the camera's world's mission script.
    void PonerEntornoScript(CEntornoScript* entorno) { entornoScript = entorno; }

    // Pending points (4 bytes), active (1), the handle's script number (4, -1 for none).
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto);

private:
    bool inicializada = false;
    CCamara* camara = nullptr;
    CColaLocuciones* locuciones = nullptr;
    CEntornoScript* entornoScript = nullptr;
    int32_t handle = -1;
    int32_t pendientes = 0;
    bool activa = false;
};
