// Escritor da nota em texto INI: seções dos grupos, chaves dos campos.
#pragma once

#include <QByteArray>
#include <QString>

class TNFe;

/// Escreve uma TNFe como texto INI: cada grupo do leiaute é uma seção com o caminho dos grupos
/// desde a raiz ("NFe.infNFe.emit.enderEmit"), cada campo uma chave com o nome do campo; um
/// atributo leva "@" à frente ("@versao") e um grupo ou campo repetido leva ":n" ("det:2").
/// TNFeIniReader lê o mesmo texto de volta.
class TNFeIniWriter
{
public:
    explicit TNFeIniWriter(TNFe& ANFe) : FNFe(ANFe) {}

    /// O INI do XML da nota já gerado (com as opções das configurações) a partir dela.
    QString GerarIni(const QByteArray& XmlNota) const;

    TNFe& NFe() const { return FNFe; }

private:
    TNFe& FNFe;
};
