// Pedido de consulta do cadastro de contribuintes (ConsCad).
#pragma once

#include <QByteArray>
#include <QString>

/// Monta o ConsCad com um só identificador: a IE, senão o CNPJ, senão o CPF.
class TConsCad
{
public:
    QByteArray GerarXML() const;

    QString UF;
    QString IE;
    QString CNPJ;
    QString CPF;
    QString Versao;
};
