#pragma once
// One entry of the GUI resource caches: the shared data of one upper-cased name with its
// reference count, and how its kind loads that data (font, picture, texture, animated bitmap,
// style). The manager (gui/GestorRecursosGUI.h) counts references; an entry only loads and frees.
#include <cstdint>

#include "gui/EstiloGUI.h"
#include "render/device/Textura.h"
#include "render/text/Fuente.h"
#include "render/textures/BitmapAnimado.h"
#include "render/textures/Imagen.h"

class CGestorRecursosGUI;
class CLectorGUI;

class CRecursoGUI {
public:
    // Keeps an upper-cased copy of the name (299 characters at most); count 0.
    CRecursoGUI(CGestorRecursosGUI* gestor, const char* nombre);
    virtual ~CRecursoGUI() = default;
    CRecursoGUI(const CRecursoGUI&) = delete;
    CRecursoGUI& operator=(const CRecursoGUI&) = delete;

    // Frees the loaded data.
    virtual void Liberar() = 0;
    // Lets go of device objects before the device is lost; nothing for kinds without any.
    virtual void LiberarDispositivo() {}
    // Loads the data, or loads it again after a device loss. 0 on success.
    [[nodiscard]] virtual int32_t Cargar() = 0;
    // What users hold.
    virtual void* DarDatos() = 0;

    const char* DarNombre() const { return nombre; }
    int32_t DarCuenta() const { return cuenta; }
    void SumarReferencia() { cuenta++; }
    // The count after giving back one reference.
    int32_t RestarReferencia() { return --cuenta; }

protected:
    // The file of the name: what the reader's path operation makes of it, else the name itself.
    using TRuta = bool (CLectorGUI::*)(char* salida, const char* nombre, int tamano) const;
    void Ruta(TRuta ruta, char* salida) const;

    CGestorRecursosGUI* gestor = nullptr;
    char nombre[kTamNombreRecursoGUI] = {};
    int32_t cuenta = 0;
};

class CRecursoFuente final : public CRecursoGUI {
public:
    using CRecursoGUI::CRecursoGUI;
    ~CRecursoFuente() override { Liberar(); }
    void Liberar() override { fuente.End(); }
    // Loaded once: the font restores its own pages after a device loss.
    [[nodiscard]] int32_t Cargar() override;
    void* DarDatos() override { return &fuente; }

private:
    CFuente fuente;
};

class CRecursoImagen final : public CRecursoGUI {
public:
    // alfa: the picture is alpha blended (flags 1), else alpha tested (flags 4).
    CRecursoImagen(CGestorRecursosGUI* gestor, const char* nombre, bool alfa)
        : CRecursoGUI(gestor, nombre), flags(alfa ? kImagenAlfa8 : kImagenAlfa1) {}
    ~CRecursoImagen() override { Liberar(); }
    void Liberar() override { imagen.End(); }
    void LiberarDispositivo() override { imagen.End(); }
    [[nodiscard]] int32_t Cargar() override;
    void* DarDatos() override { return &imagen; }

private:
    CImagen imagen;
    uint32_t flags = 0;
};

class CRecursoTextura final : public CRecursoGUI {
public:
    using CRecursoGUI::CRecursoGUI;
    ~CRecursoTextura() override { Liberar(); }
    void Liberar() override { textura.Liberar(); }
    void LiberarDispositivo() override { textura.Liberar(); }
    // Reads the file only while the device can draw; until then the texture stays empty.
    [[nodiscard]] int32_t Cargar() override;
    void* DarDatos() override { return &textura; }

private:
    CTextura textura;
};

class CRecursoBitmapAnimado final : public CRecursoGUI {
public:
    using CRecursoGUI::CRecursoGUI;
    ~CRecursoBitmapAnimado() override { Liberar(); }
    void Liberar() override { bitmap.End(); }
    [[nodiscard]] int32_t Cargar() override;
    void* DarDatos() override { return &bitmap; }

private:
    CBitmapAnimado bitmap;
};

class CRecursoEstilo final : public CRecursoGUI {
public:
    using CRecursoGUI::CRecursoGUI;
    ~CRecursoEstilo() override { Liberar(); }
    // Gives its resources back to the manager.
    void Liberar() override;
    // From the reader's description of the name; an unknown name gives an empty style. Never
    // fails.
    [[nodiscard]] int32_t Cargar() override;
    void* DarDatos() override { return &estilo; }

    // Replaces the picture: one the manager counts (propia), or one it does not.
    void PonerImagen(CImagen* imagen, bool propia);

private:
    CEstiloGUI estilo;
    // Whether the picture is a reference of the manager (not one of a caller's collection).
    bool imagenPropia = false;
};
