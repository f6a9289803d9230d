// Exceção das falhas dos dispositivos do balcão (portas e transportes).
#pragma once

#include <QString>

#include <stdexcept>

/// Falha de um dispositivo ou de uma porta. `Codigo` guarda o código de erro da porta quando há
/// um (2 porta não encontrada, 5 em uso ou sem acesso, 13 dados inválidos, 9997 tempo de leitura
/// esgotado na serial, 10060 no socket, os números de erro do sistema nos demais casos).
/// As derivadas sobrepõem `ClassName` e `Lancar`, para que o log e o relançamento pela
/// `TDIDuDevice::DoException` mantenham a classe verdadeira.
class EDIDuDeviceException : public std::runtime_error
{
public:
    explicit EDIDuDeviceException(const QString& Mensagem, int ACodigo = 0)
        : std::runtime_error(Mensagem.toStdString()), FCodigo(ACodigo)
    {
    }
    virtual ~EDIDuDeviceException() = default;

    QString Mensagem() const { return QString::fromUtf8(what()); }
    int Codigo() const { return FCodigo; }
    virtual QString ClassName() const { return QStringLiteral("EDIDuDeviceException"); }
    [[noreturn]] virtual void Lancar() const { throw *this; }

private:
    int FCodigo;
};
